// Linked once per game library with that whole library pulled in: if a source in it calls code of a
// folder its CMakeLists does not name (a dependency running the wrong way), this fails to link.
int main() {
    return 0;
}
