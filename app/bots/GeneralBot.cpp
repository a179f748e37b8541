/*
 * Adds battlefield orders on top of the builder's purchases and the tapper's taps, all sharing one
 * hand and one random stream. In a battle with the hand ready, Command goes first, and only when
 * it makes no tap do building and then tapping get their turn. Command compares the two sides,
 * chooses to attack or hold, and gives one order per call: the target first, then the trenches
 * from nearest to farthest. What it has set is remembered in lists, since the toggles themselves
 * are not read.
 */
#include "bots/GeneralBot.h"
#include "bots/BotElements.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include <algorithm>

using platform::Ref;
using platform::SceneObject;

namespace {
bool Holds(const std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<SceneObject>& r) { return r.Get() == o; });
}
SceneObject* Child(SceneObject* o, const char* name) {
    // A hidden child is treated as missing, so no order is aimed at a control that is not shown.
    platform::Transform* t = o->transform().Find(name);
    return t && t->sceneObject().activeInHierarchy() ? &t->sceneObject() : nullptr;
}
// Whether the target flag (a trench's or tower's last child) is up: what a person checks after a tap.
bool FlagUp(SceneObject* o) {
    platform::Transform& t = o->transform();
    return t.childCount() > 0 && t.GetChild(t.childCount() - 1).sceneObject().activeSelf();
}
} // namespace

void GeneralBot::Think(const BotView& view, BotHand& hand) {
    if (StartWhenAsked(view, hand) || PlayOnAfterResult(view, hand)) return;
    if (view.battleRunning() && hand.ready() && Command(view, hand)) return;
    if (builder_.BuildWhenDue(view, hand)) return;
    builder_.tapper().TapWhenDue(view, hand);
}

bool GeneralBot::Command(const BotView& view, BotHand& hand) {
    if (battleSeenAt_ < 0) battleSeenAt_ = view.frame();
    platform::Random& r = builder_.tapper().random();
    if (nextOrder_ < 0) nextOrder_ = view.frame() + r.Range(120, 181);
    // The time moves on only when no order is left or no controls show. After a tap it stays past,
    // so the next call with a ready hand continues the same round.
    if (view.frame() < nextOrder_) return false;

    std::vector<SceneObject*> trenches = view.Tagged(BotElements::TrenchTag);
    std::sort(trenches.begin(), trenches.end(), [](SceneObject* a, SceneObject* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    // Of several towers, the one with the greatest z is the enemy's.
    SceneObject* tower = nullptr;
    for (SceneObject* t : view.Tagged(BotElements::TowerTag))
        if (!tower || t->transform().position().z > tower->transform().position().z) tower = t;

    int mine = view.Alive(true), theirs = view.Alive(false);
    // Against 20 enemies the attack needs 28 soldiers (25 plus 3); against none it still needs 3.
    bool attack = static_cast<float>(mine) >= 1.25f * static_cast<float>(theirs) + 3.0f;
    if (attack != attacking_) {
        attacking_ = attack;
        upSent_.clear();
    }

    // The target first, then one trench order a look.
    SceneObject* want = nullptr;
    platform::Vector3 point;
    if (attack && tower) {
        want = tower;
        point = tower->transform().position() + platform::Vector3{0, 2, 0};
    } else if (!trenches.empty()) {
        if (SceneObject* area = Child(trenches.front(), BotElements::TrenchPickArea)) {
            want = trenches.front();
            point = area->transform().position();
        }
    }
    auto act = [&](platform::Vector3 world) {
        auto at = view.OnScreen(world);
        return at && hand.Tap(*at, r.Range(4, 8));
    };
    bool anyControls = false;
    for (SceneObject* t : trenches)
        if (Child(t, BotElements::TrenchPickArea) || Child(t, BotElements::TrenchPassToggle))
            anyControls = true;
    // Stays true once controls have been seen, so trenches hidden later do not bring up the note.
    sawTrenchControls_ = sawTrenchControls_ || anyControls;
    if (!sawTrenchControls_ && view.frame() - battleSeenAt_ > 180)
        NoteOnce("no trench controls in this level (looked for PickArea, PassToggle and UpButton under the "
                 "objects tagged Trenches); building and tapping only");
    if (!anyControls) {
        nextOrder_ = view.frame() + r.Range(120, 181);
        return false;
    }
    // A target already chosen is tapped again while its flag is down, and trench orders wait
    // behind that tap. If the point is off the screen, the round goes on to the trenches.
    if (want && (want != target_.Get() || !FlagUp(want)) && act(point)) {
        target_ = Ref<SceneObject>(want);
        return true;
    }
    for (SceneObject* t : trenches) {
        // Pass toggles start off; the bot flips each to match the plan and remembers what it set.
        if (SceneObject* pass = Child(t, BotElements::TrenchPassToggle);
            pass && Holds(passOn_, t) != attack) {
            // The list changes only after a tap was made, so a toggle off the screen still
            // mismatches the plan and is tried again later.
            if (!act(pass->transform().position())) continue;
            if (attack)
                passOn_.emplace_back(t);
            else
                std::erase_if(passOn_, [t](const Ref<SceneObject>& o) { return o.Get() == t; });
            return true;
        }
        // The trench is marked before the tap, so it gets one try per attack; a change of plan
        // empties the list.
        if (SceneObject* up = Child(t, BotElements::TrenchUpButton); attack && up && !Holds(upSent_, t)) {
            upSent_.emplace_back(t);
            if (act(up->transform().position())) return true;
        }
    }
    nextOrder_ = view.frame() + r.Range(120, 181);
    return false;
}
