/*
 * Checks how audio sources keep their place in a clip and what the audio system passes on to its
 * backend. The first fixture has only a world and a driver with 0.1 s frames, so its tests show
 * that a source keeps time with no audio system present. The second adds a system over a recording
 * backend, which writes each call it gets into a Calls struct that the test reads. Changes to a
 * source reach that backend when a frame is stepped, while one-shots and application pauses reach
 * it at once, so where a test steps the driver is part of what it checks.
 */
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// At 1000 Hz mono one sample lasts one millisecond, so 0.5 s is 500 samples and clip lengths
// compare easily with the 0.1 s frames.
std::shared_ptr<AudioClip> Silence(float seconds, const char* name = "clip") {
    return AudioClip::FromPcm16(std::vector<int16_t>(size_t(seconds * 1000), 0), 1, 1000, name);
}

// What reached the backend, voice by voice.
struct Calls {
    // Starts, stops, one-shots and voice destruction in the order they arrived; parameter updates
    // are left out, so a quiet frame adds nothing.
    std::vector<std::string> log;
    // The latest parameters of each voice, overwritten by both Play and Update.
    std::map<uint32_t, VoiceParams> params;
    // A destroyed voice stays in the map as false, so a test can tell it from one that was never
    // created.
    std::map<uint32_t, bool> alive;
    std::vector<VoiceParams> oneShots;
    std::vector<uint64_t> forgotten;
    Vector3 listener;
    float masterGain = 1.0f;
    // One entry per call rather than the last state, so a needless repeat shows up as an extra
    // entry.
    std::vector<bool> oneShotsPaused;
};

// Stands in for a sound device and makes no sound. It writes to a Calls struct it does not own,
// because the backend itself is handed over to the audio system while the test still has to read
// what arrived.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(Calls& calls) : c(calls) {}
    const char* name() const override { return "recording"; }
    uint32_t CreateVoice() override {
        c.alive[next] = true;
        // Voices are numbered from 1 in the order they are created, which is why tests with a
        // single source can look up voice 1.
        return next++;
    }
    void DestroyVoice(uint32_t v) override {
        c.alive[v] = false;
        c.log.push_back("destroy " + std::to_string(v));
    }
    void Play(uint32_t v, const AudioClip& clip, const VoiceParams& p, float offset) override {
        c.params[v] = p;
        // The offset is logged in whole milliseconds; adding 0.5 rounds it, so a float just under
        // 0.1 s still reads as 100 and not 99.
        c.log.push_back("play " + std::to_string(v) + " " + clip.name() + " at " +
                        std::to_string(int(offset * 1000 + 0.5f)));
    }
    void Stop(uint32_t v) override { c.log.push_back("stop " + std::to_string(v)); }
    // Not logged, since it may come every frame and would bury the starts and stops that the tests
    // compare exactly.
    void Update(uint32_t v, const VoiceParams& p) override { c.params[v] = p; }
    void PlayOneShot(const AudioClip& clip, const VoiceParams& p) override {
        c.oneShots.push_back(p);
        c.log.push_back("oneshot " + clip.name());
    }
    void SetListener(Vector3 position, Vector3, Vector3) override { c.listener = position; }
    void ForgetClip(uint64_t id) override { c.forgotten.push_back(id); }
    void SetMasterGain(float gain) override { c.masterGain = gain; }
    void SetOneShotsPaused(bool paused) override { c.oneShotsPaused.push_back(paused); }

private:
    // Must outlive the backend; the fixture sees to that by declaring its Calls before the system
    // that owns the backend.
    Calls& c;
    uint32_t next = 1;
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener volume and the list of recent one-shots are static, so what an earlier test
        // left in them would otherwise carry over into this one.
        AudioListener::SetVolume(1.0f);
        AudioSystem::ClearRecentOneShots();
    }
    void TearDown() override { AudioListener::SetVolume(1.0f); }

    // A null clip is allowed and gives a source that can still play one-shots.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        GameObject* o = GameObject::Create("speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }

    // Declared before the driver, which takes a reference to it on construction.
    World world;
    ManualDriver driver{world, 0.1f};
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        int framesPlaying;
    }; // 1 s clip, 0.1 s frames
    // A 1 s clip at pitch 1 ends on the tenth 0.1 s frame, so it still plays after nine. Pitch 2
    // ends it on the fifth frame and pitch 0.5 on the twentieth.
    for (Case c : {Case{1.0f, 9}, Case{2.0f, 4}, Case{0.5f, 19}}) {
        AudioSource* s = MakeSource(Silence(1.0f));
        s->SetPitch(c.pitch);
        s->Play();
        int frames = 0;
        // The limit of 100 frames turns a source that never ends into a failed check instead of a
        // hang.
        while (s->isPlaying() && frames < 100) {
            driver.Step();
            ++frames;
        }
        // Frames after which it still played: the last one ends it exactly at the clip's end.
        EXPECT_EQ(frames - 1, c.framesPlaying) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, PausedGameTimeDoesNotHoldTheSoundBack) {
    // With game time stopped the source must still advance by the real frame length: four frames
    // give 0.4 s of the 0.5 s clip, and two more run past its end.
    world.SetTimeScale(0.0f);
    AudioSource* s = MakeSource(Silence(0.5f));
    s->Play();
    driver.Step(4);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-4);
    driver.Step(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangeMidPlayKeepsThePlaceInTheClip) {
    AudioSource* s = MakeSource(Silence(1.0f));
    s->Play();
    driver.Step(5); // 0.5 s in
    s->SetPitch(2.0f);
    // time() is the place in the clip, not the time since Play. Working it out as elapsed time
    // times the current pitch would jump to 1.0 here.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4);
    driver.Step(2); // 0.4 s of clip more
    // Two frames at pitch 2 add 2 x 0.1 x 2 = 0.4 s to the 0.5 s already played; the next frame
    // would reach 1.1 s and so ends the clip.
    EXPECT_NEAR(s->time(), 0.9f, 1e-4);
    EXPECT_TRUE(s->isPlaying());
    driver.Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingGoesOnAndEndingTheLoopFinishesTheCurrentPass) {
    AudioSource* s = MakeSource(Silence(0.5f));
    s->SetLoop(true);
    s->Play();
    driver.Step(12); // 1.2 s: two passes and a bit
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    // The source is 0.2 s into its third pass. Two frames bring it to 0.4 s, and the third reaches
    // the end at 0.5 s, where it now stops instead of wrapping.
    s->SetLoop(false);
    driver.Step(2); // 0.4 s of the pass
    EXPECT_TRUE(s->isPlaying());
    driver.Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsStopStopsAndNoClipPlaysNothing) {
    AudioSource* s = MakeSource(Silence(0.3f));
    s->Play();
    driver.Step(2);
    // Without a restart the 0.3 s clip would be over by the fourth frame, so still playing then
    // proves that Play went back to the start.
    s->Play();
    driver.Step(2);
    EXPECT_TRUE(s->isPlaying()) << "restarted at 0.2 s, so 0.2 s in at 0.4 s";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    AudioSource* empty = MakeSource(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    // Starts it again so that SetClip has a running sound to stop.
    s->Play();
    s->SetClip(Silence(1.0f));
    EXPECT_FALSE(s->isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakePlaysAgainOnReactivation) {
    GameObject* o = GameObject::Create("engine");
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(Silence(5.0f));
    s->playOnAwake = true;
    // The flag was set after the component had been added, so switching it off and on gives it an
    // enable that sees the flag.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Deactivating stops the sound rather than pausing it: with the flag off, reactivation brings
    // nothing back, and only turning the flag on again makes the next activation play.
    s->playOnAwake = false;
    o->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    s->playOnAwake = true;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumesAreClamped) {
    AudioSource* s = MakeSource(Silence(1.0f));
    struct Case {
        float in, out;
    };
    // Both volumes keep to 0..1: -1 becomes 0, 3 becomes 1, and 0.25 passes unchanged.
    for (Case c : {Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}, Case{3.0f, 1.0f}}) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.out);
        AudioListener::SetVolume(c.in);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.out);
    }
}

TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheirPlace) {
    AudioSource::PlayClipAtPoint(Silence(0.1f, "hitch"), Vector3(1, 2, 3), 0.5f);
    // The source has no clip of its own; PlayOneShot brings one.
    AudioSource* s = MakeSource(nullptr);
    s->gameObject()->SetPosition(Vector3(4, 0, 0));
    s->SetVolume(0.5f);
    s->PlayOneShot(Silence(0.1f, "click"), 0.5f);
    auto shots = AudioSystem::RecentOneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clipName, "hitch");
    EXPECT_TRUE(shots[0].spatial);
    EXPECT_FLOAT_EQ(shots[0].position.z, 3.0f);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_EQ(shots[1].clipName, "click");
    // The source was given a position, but its spatialBlend was left alone, so the shot is not
    // placed in space.
    EXPECT_FALSE(shots[1].spatial);
    // The source's volume times the shot's own: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
}

// Adds an audio system over the recording backend. Members go in reverse order of declaration, so
// the registration leaves first, then the system with its backend, then the Calls that backend
// writes to; the world, in the base class, outlasts them all.
class AudioSystemTest : public AudioSourceTest {
protected:
    void SetUp() override {
        // This override hides the base one, so the static state is reset only if it is called
        // here.
        AudioSourceTest::SetUp();
        system = AudioSystem::CreateWithBackend(std::make_unique<RecordingBackend>(calls));
        systemJoined = SystemRegistration(world, *system);
    }
    Calls calls;
    std::unique_ptr<AudioSystem> system;
    SystemRegistration systemJoined;
};

TEST_F(AudioSystemTest, VoicesFollowTheSourcesOncePerFrame) {
    AudioSource* s = MakeSource(Silence(0.35f, "start"));
    s->Play();
    EXPECT_TRUE(calls.log.empty()) << "nothing reaches the backend before the frame ends";
    driver.Step();
    // The source has already moved on by the frame when the system looks at it, so the voice
    // starts 0.1 s in.
    ASSERT_EQ(calls.log, (std::vector<std::string>{"play 1 start at 100"}));
    driver.Step(2);
    EXPECT_EQ(calls.log.size(), 1u);
    driver.Step(); // 0.4 s: the clip has ended
    EXPECT_EQ(calls.log.back(), "stop 1");
    driver.Step(3);
    EXPECT_EQ(calls.log.size(), 2u) << "an ended sound is stopped once";

    // A restart within one frame still reaches the backend as a fresh play.
    s->Play();
    driver.Step();
    // Both frame ends find the source playing, so comparing only that would miss the restart. The
    // backend gets a second play for the same voice with no stop between them.
    s->Stop();
    s->Play();
    driver.Step();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"play 1 start at 100", "stop 1", "play 1 start at 100",
                                                   "play 1 start at 100"}));
}

TEST_F(AudioSystemTest, TheMasterVolumeIsTheListenersGainAndSpatialSourcesKeepTheirPosition) {
    AudioSource* s = MakeSource(Silence(5.0f));
    s->SetLoop(true);
    s->SetVolume(0.5f);
    s->SetPitch(1.5f);
    s->spatialBlend = 1.0f;
    s->gameObject()->SetPosition(Vector3(10, 0, -5));
    s->Play();
    AudioListener::SetVolume(0.5f);
    driver.Step();
    VoiceParams p = calls.params.at(1);
    // The gain is 0.5 and not 0.25: the master volume goes to the backend separately, and
    // multiplying it in here as well would apply it twice.
    EXPECT_FLOAT_EQ(p.gain, 0.5f) << "the source's own volume";
    EXPECT_FLOAT_EQ(calls.masterGain, 0.5f);
    EXPECT_FLOAT_EQ(p.pitch, 1.5f);
    EXPECT_TRUE(p.loop);
    EXPECT_TRUE(p.spatial);
    EXPECT_FLOAT_EQ(p.position.x, 10.0f);
    EXPECT_FLOAT_EQ(p.position.z, -5.0f);

    AudioListener::SetVolume(0.0f); // pause menu
    s->gameObject()->SetPosition(Vector3(0, 3, 0));
    s->mute = false;
    driver.Step();
    // The earlier copy still holds the last frame's values, so the parameters are read again.
    p = calls.params.at(1);
    EXPECT_FLOAT_EQ(calls.masterGain, 0.0f);
    EXPECT_FLOAT_EQ(p.position.y, 3.0f);
}

TEST_F(AudioSystemTest, TheActiveListenerPlacesTheEars) {
    GameObject* cam = GameObject::Create("camera");
    cam->SetPosition(Vector3(7, 8, 9));
    cam->AddComponent<AudioListener>();
    driver.Step();
    EXPECT_FLOAT_EQ(calls.listener.x, 7.0f);
    cam->SetActive(false);
    driver.Step();
    EXPECT_FLOAT_EQ(calls.listener.x, 0.0f) << "no active listener: the origin";
}

TEST_F(AudioSystemTest, DestroyingASourceFreesItsVoiceAndDroppingAClipForgetsItsSamples) {
    auto clip = Silence(5.0f);
    // Taken now, because by the end the clip is gone and its id is all that is left to compare.
    uint64_t clipId = clip->id();
    AudioSource* s = MakeSource(clip);
    s->Play();
    driver.Step();
    ASSERT_TRUE(calls.alive.at(1));
    Destroy(s->gameObject());
    // Gives up the test's own reference, so the clip lives only as long as the source that is
    // being destroyed.
    clip.reset();
    driver.Step();
    EXPECT_FALSE(calls.alive.at(1));
    ASSERT_EQ(calls.forgotten.size(), 1u) << "the source held the last reference";
    EXPECT_EQ(calls.forgotten[0], clipId);
}

TEST_F(AudioSystemTest, OneShotsGoStraightToTheBackendUnderTheMasterVolume) {
    AudioListener::SetVolume(0.5f);
    AudioSource::PlayClipAtPoint(Silence(0.2f, "attach"), Vector3(1, 0, 0), 0.8f);
    // Checked before any frame is stepped: a one-shot does not wait for the frame's end as a
    // source's voice does.
    ASSERT_EQ(calls.oneShots.size(), 1u);
    // The shot's own 0.8, not 0.4; the master volume is again left to the backend.
    EXPECT_FLOAT_EQ(calls.oneShots[0].gain, 0.8f);
    driver.Step();
    EXPECT_FLOAT_EQ(calls.masterGain, 0.5f) << "a one-shot under way follows the master volume too";
    EXPECT_TRUE(calls.oneShots[0].spatial);
    EXPECT_FLOAT_EQ(calls.oneShots[0].position.x, 1.0f);
}

TEST_F(AudioSystemTest, ApplicationPauseHoldsEverySoundAndResumesOnlyWhatItHeld) {
    AudioSource* engineNote = MakeSource(Silence(5.0f, "engine"));
    AudioSource* heldByGame = MakeSource(Silence(5.0f, "radio"));
    AudioSource* idle = MakeSource(Silence(5.0f, "idle"));
    engineNote->Play();
    heldByGame->Play();
    driver.Step(2);
    // Paused by the game before the application goes away. The frame after it lets that stop reach
    // the backend, and clearing the log leaves only what the application pause causes.
    heldByGame->Pause();
    driver.Step();
    calls.log.clear();

    world.NotifyApplicationPause(true);
    EXPECT_TRUE(engineNote->isPaused());
    EXPECT_TRUE(engineNote->isPlaying()) << "held, not ended: a routine waiting for it keeps waiting";
    EXPECT_FALSE(idle->isPlaying()) << "a stopped source stays stopped";
    EXPECT_FLOAT_EQ(calls.masterGain, 0.0f) << "silent at once, before any frame ends";
    EXPECT_EQ(calls.oneShotsPaused, (std::vector<bool>{true}));
    // Only the first voice is stopped: the radio was already paused and the idle source had not
    // played.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"stop 1"}));
    const float heldAt = engineNote->time();
    driver.Step(20); // two seconds away
    EXPECT_FLOAT_EQ(engineNote->time(), heldAt) << "the place in the clip does not move while away";
    idle->Play(); // started while away: silent until the application is back
    driver.Step();
    EXPECT_FLOAT_EQ(calls.masterGain, 0.0f);

    // Drops whatever the idle source's start wrote while away, so the log holds just what the
    // return itself causes.
    calls.log.clear();
    world.NotifyApplicationPause(false);
    EXPECT_FALSE(engineNote->isPaused());
    EXPECT_TRUE(heldByGame->isPaused()) << "the game's own pause is the game's to end";
    EXPECT_FLOAT_EQ(calls.masterGain, 1.0f);
    EXPECT_EQ(calls.oneShotsPaused, (std::vector<bool>{true, false}));
    ASSERT_EQ(calls.log.size(), 1u);
    // The engine resumes at the place where it was held, about 0.3 s in after three frames, and
    // not at the clip's start.
    EXPECT_EQ(calls.log[0], "play 1 engine at " + std::to_string(int(heldAt * 1000 + 0.5f)));
    EXPECT_TRUE(idle->isPlaying());

    // A second notice of the same state changes nothing.
    world.NotifyApplicationPause(false);
    EXPECT_EQ(calls.oneShotsPaused.size(), 2u);
}

TEST_F(AudioSystemTest, ASourceDestroyedOrRestartedWhileAwayIsNotResumed) {
    AudioSource* gone = MakeSource(Silence(5.0f, "gone"));
    AudioSource* restarted = MakeSource(Silence(5.0f, "again"));
    gone->Play();
    restarted->Play();
    // Two seconds in, far enough from the start to tell a fresh play from a resumed one below.
    driver.Step(20);
    world.NotifyApplicationPause(true);
    Destroy(gone->gameObject());
    restarted->Play(); // the game starts it afresh while away
    // Gives the destruction a frame to take effect, so the return finds the source gone.
    driver.Step();
    world.NotifyApplicationPause(false); // must not touch the destroyed one
    EXPECT_FALSE(restarted->isPaused());
    EXPECT_LT(restarted->time(), 0.5f) << "played from the start, not from where the pause held it";
}

TEST(AudioSystemCreate, HeadlessUsesTheNullBackend) {
    auto system = AudioSystem::Create({true});
    EXPECT_STREQ(system->backendName(), "null");
    // Creating a system makes it the current one without joining a world, and destroying it clears
    // that again.
    EXPECT_EQ(AudioSystem::Current(), system.get());
    system.reset();
    EXPECT_EQ(AudioSystem::Current(), nullptr);
}

} // namespace
