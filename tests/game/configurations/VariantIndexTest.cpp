// The index setters of the three variant components share one wrap rule: past the last variant comes the
// first, below the first comes the last; the value is not taken modulo the count.
#include "VariantsFixture.h"

#include "game/configurations/BaseColorConfiguration.h"
#include "game/configurations/DesignConfigurations.h"
#include "game/configurations/MotorConfigurations.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct WrapCase {
    const char* label;
    int count;    // number of variants listed
    int start;    // index before the step
    int set;      // value handed to the setter
    int expected; // index after it
};

const WrapCase kWrapCases[] = {
    {"forward from the last gives the first", 3, 2, 3, 0},
    {"back from the first gives the last", 3, 0, -1, 2},
    {"inside the list is kept", 3, 0, 1, 1},
    {"the last itself is kept", 3, 0, 2, 2},
    {"far past the end gives the first, not a modulo", 3, 0, 7, 0},
    {"far below zero gives the last, not a modulo", 3, 1, -5, 2},
    {"single variant, forward stays 0", 1, 0, 1, 0},
    {"single variant, back stays 0", 1, 0, -1, 0},
    {"empty list, forward gives 0", 0, 0, 1, 0},
    {"empty list, back gives 0", 0, 0, -1, 0},
};

// The three components behind one face, so every case runs against each of them.
struct Subject {
    std::string kind;
    std::function<void(GameObject*, int count, int start)> add;
    std::function<void(GameObject*, int)> set;
    std::function<int(GameObject*)> get;
};

std::vector<Subject> Subjects() {
    return {
        {"motor",
         [](GameObject* o, int count, int start) {
             auto* c = o->AddComponent<MotorConfigurations>();
             c->motorConfiguration.resize(static_cast<size_t>(count));
             c->currentMotorConfigurationIndex = start;
         },
         [](GameObject* o, int v) {
             o->GetComponent<MotorConfigurations>()->SetCurrentMotorConfigurationIndex(v);
         },
         [](GameObject* o) {
             return o->GetComponent<MotorConfigurations>()->CurrentMotorConfigurationIndex();
         }},
        {"design",
         [](GameObject* o, int count, int start) {
             auto* c = o->AddComponent<DesignConfigurations>();
             c->designConfiguration.resize(static_cast<size_t>(count));
             c->currentDesignConfigurationIndex = start;
         },
         [](GameObject* o, int v) {
             o->GetComponent<DesignConfigurations>()->SetCurrentDesignConfigurationIndex(v);
         },
         [](GameObject* o) {
             return o->GetComponent<DesignConfigurations>()->CurrentDesignConfigurationIndex();
         }},
        {"colour",
         [](GameObject* o, int count, int start) {
             auto* c = o->AddComponent<BaseColorConfiguration>();
             c->parameter = "_BaseColor";
             c->color.assign(static_cast<size_t>(count), Vector4{1, 1, 1, 1});
             c->currentColorConfigurationIndex = start;
         },
         [](GameObject* o, int v) {
             o->GetComponent<BaseColorConfiguration>()->SetCurrentColorConfigurationIndex(v);
         },
         [](GameObject* o) {
             return o->GetComponent<BaseColorConfiguration>()->CurrentColorConfigurationIndex();
         }},
    };
}

} // namespace

TEST_F(VariantsFixture, EveryIndexSetterWrapsAroundBothEnds) {
    for (const Subject& s : Subjects()) {
        for (const WrapCase& c : kWrapCases) {
            SCOPED_TRACE(s.kind + ": " + c.label);
            world->BeginBuild();
            GameObject* o = GameObject::Create("vehicle");
            s.add(o, c.count, c.start);
            world->EndBuild(o);
            Step(); // the first frame applies the stored variant; stepping starts from there
            ASSERT_EQ(s.get(o), c.start);
            s.set(o, c.set);
            EXPECT_EQ(s.get(o), c.expected);
            Destroy(o);
            Step();
        }
    }
}

TEST_F(VariantsFixture, SteppingRoundTheListVisitsEveryVariantAndComesBack) {
    // What the store's next and previous buttons do: +1 and -1 on the current index.
    for (const Subject& s : Subjects()) {
        SCOPED_TRACE(s.kind);
        world->BeginBuild();
        GameObject* o = GameObject::Create("vehicle");
        s.add(o, 3, 0);
        world->EndBuild(o);
        Step();
        std::vector<int> forward, back;
        for (int i = 0; i < 4; ++i) {
            s.set(o, s.get(o) + 1);
            forward.push_back(s.get(o));
        }
        for (int i = 0; i < 4; ++i) {
            s.set(o, s.get(o) - 1);
            back.push_back(s.get(o));
        }
        EXPECT_EQ(forward, (std::vector<int>{1, 2, 0, 1}));
        EXPECT_EQ(back, (std::vector<int>{0, 2, 1, 0}));
    }
}
