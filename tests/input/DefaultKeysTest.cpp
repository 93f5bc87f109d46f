#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "hero/RopeControls.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyNames.h"
#include "platform/vehicle/VehicleEntry.h"

namespace {
struct Binding {
    const char* action;
    KeyCode key;
};

// What the hero, the debug keys and the developer overlay read directly (the hero's own table is
// checked against what he does in the hero tests). No state reads his C flag, but a key that also
// did something else would still raise it.
const Binding kFixedKeys[] = {
    {"combat flag", KeyCode::C},  {"punch", KeyCode::Mouse0},
    {"kick", KeyCode::Mouse1},    {"sprint", KeyCode::LeftShift},
    {"next weapon", KeyCode::Q},  {"fly", KeyCode::Z},
    {"climb", KeyCode::E},        {"walk", KeyCode::X},
    {"sneak", KeyCode::V},        {"dance 1", KeyCode::H},
    {"dance 2", KeyCode::J},      {"dance 3", KeyCode::K},
    {"pull lever", KeyCode::L},   {"push button", KeyCode::P},
    {"web throw", KeyCode::G},    {"developer overlay", KeyCode::F1},
    {"scene 0", KeyCode::Alpha0}, {"scene 1", KeyCode::Alpha9},
    {"scene 2", KeyCode::Alpha8}, {"scene 3", KeyCode::Alpha7},
    {"scene 4", KeyCode::Alpha6}, {"scene 5", KeyCode::Alpha5},
};
// The named buttons read while playing; the rest serve menus or nothing.
const char* const kPlayButtons[] = {"Jump", "Pause"};
} // namespace

class DefaultKeysTest : public EngineFixture {
protected:
    // Every default key of every action in play, movement and remappable ones included.
    std::vector<Binding> KeyTable() {
        std::vector<Binding> table(std::begin(kFixedKeys), std::end(kFixedKeys));
        GameObject* go = GameObject::Create("Probe");
        const auto* rope = go->AddComponent<RopeControls>();
        table.push_back({"rope swing", rope->swingKey});
        table.push_back({"rope pull", rope->pullKey});
        table.push_back({"anchor rope", rope->anchorKey});
        table.push_back({"car door", go->AddComponent<VehicleEntry>()->enterKey});
        for (const auto& axis : bindings.axes) {
            for (KeyCode k : axis.negative)
                table.push_back({"move", k});
            for (KeyCode k : axis.positive)
                table.push_back({"move", k});
        }
        for (const char* name : kPlayButtons)
            for (KeyCode k : bindings.FindButton(name)->keys)
                table.push_back({name, k});
        return table;
    }

    const InputBindings bindings = InputBindings::Defaults();
};

TEST_F(DefaultKeysTest, NoTwoActionsShareAKeyOrAPadButton) {
    const std::vector<Binding> table = KeyTable();
    std::map<KeyCode, std::set<std::string>> byKey;
    for (const Binding& b : table)
        byKey[b.key].insert(b.action);
    for (const auto& [key, actions] : byKey)
        EXPECT_EQ(actions.size(), 1u)
            << "key \"" << KeyNames::Name(key) << "\" does " << ::testing::PrintToString(actions);

    std::map<std::string, std::set<std::string>> byPad;
    for (const auto& pk : bindings.padKeys)
        byPad[pk.pad].insert(byKey.count(pk.key) ? *byKey[pk.key].begin()
                                                 : std::string(KeyNames::Name(pk.key)));
    for (const char* name : kPlayButtons)
        for (const std::string& pad : bindings.FindButton(name)->pad)
            byPad[pad].insert(name);
    for (const auto& [pad, actions] : byPad)
        EXPECT_EQ(actions.size(), 1u) << "pad \"" << pad << "\" does " << ::testing::PrintToString(actions);
}

// Every action of the hero's that a pad player needs reaches him from a pad button of its own, on
// any pad: the share button ("misc1"), the paddles and the touchpad are on few of them.
TEST_F(DefaultKeysTest, EveryPlayActionHasAPadButtonEveryPadHas) {
    const std::set<std::string> everyPad = {"a",
                                            "b",
                                            "x",
                                            "y",
                                            "back",
                                            "start",
                                            "leftstick",
                                            "rightstick",
                                            "leftshoulder",
                                            "rightshoulder",
                                            "dpup",
                                            "dpdown",
                                            "dpleft",
                                            "dpright",
                                            "lefttrigger",
                                            "righttrigger"};
    std::map<std::string, std::string> padOf;
    const std::vector<Binding> table = KeyTable();
    for (const auto& pk : bindings.padKeys)
        for (const Binding& b : table)
            if (b.key == pk.key && everyPad.count(pk.pad)) padOf[b.action] = pk.pad;
    for (const char* action : {"punch", "kick", "sprint", "next weapon", "fly", "climb", "web throw",
                               "rope swing", "rope pull", "anchor rope", "car door"})
        EXPECT_TRUE(padOf.count(action)) << action << " has no pad button";
}
