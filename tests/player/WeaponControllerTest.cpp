// The aircraft's launcher list: selecting, switching and firing by index.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "player/WeaponController.h"
#include "player/WeaponLauncher.h"

namespace player_test {
namespace {

// An operation on the controller: LaunchWeapon(index), LaunchWeapon() or SwitchWeapon().
struct Step {
    // Launch passes the step's index to LaunchWeapon(index). The other two kinds take no argument
    // and work from the controller's current index.
    enum Kind { Launch, LaunchSelected, Switch } kind;
    int index = 0;
};

struct ControllerCase {
    const char* name;
    std::vector<Step> steps;
    // May lie outside the list: a launch with index 5 leaves 5 here.
    int currentIndex;       // after the steps
    std::vector<int> shots; // shots taken by launchers A, B, C
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name
// instead of its raw bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponControllerSteps : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(WeaponControllerSteps, IndexRulesWithThreeLaunchers) {
    const ControllerCase& c = GetParam();
    PlayerWorld w;
    // A launcher refuses a shot until more than fireInterval has passed since its last one. With
    // -1 even a second shot at the same engine time passes, which the LaunchSelected case needs
    // for its two shots from B.
    w.build(R"([{"name": "Jet",
      "components": [{"type": "WeaponController", "launchers": ["Jet/A", "Jet/B", "Jet/C"]}],
      "children": [
        {"name": "A", "components": [{"type": "WeaponLauncher", "fireInterval": -1}]},
        {"name": "B", "components": [{"type": "WeaponLauncher", "fireInterval": -1}]},
        {"name": "C", "components": [{"type": "WeaponLauncher", "fireInterval": -1}]}]}])");
    // No frame runs after this one, so all steps share one engine time and no reload can refill a
    // magazine before the shots are counted.
    w.frames(1);
    auto* controller = w.component<WeaponController>("Jet");
    for (const Step& s : c.steps) {
        if (s.kind == Step::Launch)
            controller->LaunchWeapon(s.index);
        else if (s.kind == Step::LaunchSelected)
            controller->LaunchWeapon();
        else
            controller->SwitchWeapon();
    }
    EXPECT_EQ(controller->currentIndex, c.currentIndex);
    std::vector<int> shots;
    // A magazine starts with 10 rounds by default and loses one per shot, so 8 left in B means two
    // shots.
    for (const char* launcher : {"Jet/A", "Jet/B", "Jet/C"})
        shots.push_back(10 - w.component<WeaponLauncher>(launcher)->magazine);
    EXPECT_EQ(shots, c.shots);
}

const Step kSwitch{Step::Switch};
const Step kLaunchSelected{Step::LaunchSelected};
Step Launch(int index) {
    return {Step::Launch, index};
}

// The index starts at 0, so three switches go 1, 2, 0. Launching by index also selects: Launch(2)
// fires C and leaves 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WeaponControllerSteps,
    ::testing::Values(
        ControllerCase{"SwitchCycles", {kSwitch}, 1, {0, 0, 0}},
        ControllerCase{"SwitchWraps", {kSwitch, kSwitch, kSwitch}, 0, {0, 0, 0}},
        ControllerCase{"LaunchByIndex", {Launch(2)}, 2, {0, 0, 1}},
        ControllerCase{"LaunchSelected", {kSwitch, kLaunchSelected, kLaunchSelected}, 1, {0, 2, 0}},
        // Out of the list: the index is kept, nothing fires, the next switch goes to 0.
        ControllerCase{"LaunchFiveFiresNothing", {Launch(5)}, 5, {0, 0, 0}},
        ControllerCase{"SwitchAfterFive", {Launch(5), kSwitch}, 0, {0, 0, 0}},
        ControllerCase{"LaunchNegative", {Launch(-1), kLaunchSelected}, -1, {0, 0, 0}},
        ControllerCase{"SwitchFromNegative", {Launch(-1), kSwitch, kLaunchSelected}, 0, {1, 0, 0}}),
    ts::test::CaseName());

TEST(WeaponControllerSteps, EmptyEntryFiresNothing) {
    PlayerWorld w;
    // The null entry keeps its place in the list, so Jet/A is at index 1, not 0.
    w.build(R"([{"name": "Jet", "components": [{"type": "WeaponController",
                  "launchers": [null, "Jet/A"]}],
                 "children": [{"name": "A", "components": [{"type": "WeaponLauncher"}]}]}])");
    // Ten steps of 0.02 s make 0.2 s, past the default fire interval of 0.1 s, which this launcher
    // keeps.
    w.frames(10);
    auto* controller = w.component<WeaponController>("Jet");
    controller->LaunchWeapon(0);
    EXPECT_EQ(w.component<WeaponLauncher>("Jet/A")->magazine, 10);
    controller->LaunchWeapon(1);
    EXPECT_EQ(w.component<WeaponLauncher>("Jet/A")->magazine, 9);
}

} // namespace
} // namespace player_test
