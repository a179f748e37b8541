/*
 * Checks currency balances, the icons and pick-ups that deliver them, and the single shared
 * handler instance. UpdateCurrency changes a balance at once, whereas Spawn2DCurrency and
 * Spawn3DCurrency only start flights whose amounts are credited on landing, so those tests run
 * LandAll before they compare. A landing credits twice the amount carried, and a fake flight
 * credits nothing. Balances are compared with the store as well as with the handler, because the
 * two must not drift apart.
 */
#include "game/economy/CurrenciesHandler.h"
#include "game/economy/CurrencyAdder.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"
#include <limits>

using namespace platform;

namespace {

// A scene with a camera, a screen canvas with a counter per currency, the flying icon and a pick-up
// template, and an empty store of its own.
class CurrenciesTest : public EngineTest {
protected:
    PrefsStore& store = prefs;

    // Unloads the scene while the fixture's engine and store still exist; the base class members
    // are destroyed only after this body has run.
    ~CurrenciesTest() override { engine.scenes().Unload(); }

    // Builds a complete handler on the fixture's scene and store. Balances a test wants at the
    // start must be stored before this call, since they are already on the counters when it
    // returns, without a frame having run.
    CurrenciesHandler& MakeHandler() {
        SceneObject& camObj = scene().CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(45, 0, 0));
        Camera& camera = camObj.AddComponent<Camera>();

        SceneObject& canvasObj = scene().CreateObject("Canvas");
        Canvas& canvas = canvasObj.AddComponent<Canvas>();
        RectLayout::GetOrAdd(canvasObj);

        Template icon("Icon", [](SceneObject& root) {
            RectLayout::GetOrAdd(root).SetSizeDelta({40, 40});
            root.AddComponent<Image>();
        });
        Template pickUp("PickUp", [](SceneObject& root) {
            root.AddComponent<Rigidbody>();
            SceneObject& child = root.scene().CreateObject("Collider", &root.transform());
            child.AddComponent<SphereCollider>().SetRadius(0.2f);
        });

        // The scope stays open until the function returns, so the fields set after AddComponent
        // are in place before the handler starts up with them.
        Scene::BuildScope build(scene());
        SceneObject& o = scene().CreateObject("Currencies");
        CurrenciesHandler& h = o.AddComponent<CurrenciesHandler>();
        for (CurrencyTypes t :
             {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond, CurrencyTypes::Cubes}) {
            // The reference is good only within this pass, as the next emplace_back may move the
            // elements.
            CurrenciesHandler::Currency& c = h.currencies.emplace_back();
            c.type = t;
            c.name = ToString(t);
            SceneObject& counter =
                scene().CreateObject(std::string(ToString(t)) + "Counter", &canvasObj.transform());
            RectLayout& r = RectLayout::GetOrAdd(counter);
            // The size already includes the new entry, so the four counters sit at x = -100, 0,
            // 100 and 200. Different places let a test tell which counter an icon flew to.
            r.SetAnchoredPosition({-200.0f + 100.0f * static_cast<float>(h.currencies.size()), 400});
            c.amountText = Ref<TextLabel>(counter.AddComponent<TextLabel>());
            c.iconTarget = Ref<SceneObject>(counter);
            c.template_ = pickUp;
        }
        h.floatingIcon = icon;
        h.iconParent = Ref<SceneObject>(canvasObj);
        h.canvas = Ref<Canvas>(canvas);
        h.cam = Ref<Camera>(camera);
        return h;
    }

    // Reads the balance from the store, past the handler, so a change that was shown but never
    // saved is noticed.
    int64_t Stored(CurrencyTypes t) { return SaveLoadManager::GetCurrency(ToString(t)); }
    // Counts the icons now visible. The pool keeps landed icons as inactive objects for reuse, so
    // its size alone says nothing about flights.
    static int ActiveIcons(const CurrenciesHandler& h) {
        int n = 0;
        for (auto& item : h.icons.list())
            if (item.value && item.value->sceneObject().activeSelf()) ++n;
        return n;
    }
    // Until every flight has landed (at most five seconds of frames).
    void LandAll(CurrenciesHandler& h) {
        // The limit keeps a flight that never lands from hanging the test. The assertion below
        // ends only this helper, so a caller carries on with its own checks after a failure.
        for (int i = 0; i < 300 && h.flightsInAir() > 0; ++i)
            Frames(1);
        ASSERT_EQ(h.flightsInAir(), 0);
    }
};

// The Coins value does not fit in 32 bits, so a narrower type anywhere on the way would show.
// Diamond and Cubes have no stored entry and read as 0; the unchanged number of keys shows that
// those zeros are not written back.
TEST_F(CurrenciesTest, CreationShowsStoredBalancesAndWritesNothing) {
    SaveLoadManager::SetCurrency("Coins", 5000000000);
    SaveLoadManager::SetCurrency("Gem", 7);
    size_t keys = store.Keys().size();
    CurrenciesHandler& h = MakeHandler();
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 5000000000);
    EXPECT_EQ(h.currencies[0].amountText->text, "5B");
    EXPECT_EQ(h.currencies[1].amountText->text, "7");
    EXPECT_EQ(h.currencies[2].amountText->text, "0");
    EXPECT_EQ(store.Keys().size(), keys);
}

// The recorded texts fix the order: the balance is updated, then the listeners of that currency
// run, then the general ones. By the time the general listener runs the store already holds 70, so
// listeners may rely on it. The Gem listener must stay silent on a Coins change.
TEST_F(CurrenciesTest, AChangeIsShownStoredAndSeenByBothListenerListsInOrder) {
    SaveLoadManager::SetCurrency("Coins", 120);
    CurrenciesHandler& h = MakeHandler();
    CallRecorder calls;
    h.AddCurrencyOnChangedAction(CurrencyTypes::Coins, [&] {
        calls.Add("coin " + std::to_string(h.GetAmount(CurrencyTypes::Coins)));
    });
    h.AddCurrencyOnChangedAction(CurrencyTypes::Gem, [&] { calls.Add("gem"); });
    h.OnCurrencyChanged.Add([&] {
        calls.Add("any " + std::to_string(h.GetAmount(CurrencyTypes::Coins)) + " stored " +
                  std::to_string(Stored(CurrencyTypes::Coins)));
    });
    EXPECT_TRUE(h.UpdateCurrency(-50, CurrencyTypes::Coins, false, false));
    EXPECT_EQ(calls.calls(), (std::vector<std::string>{"coin 70", "any 70 stored 70"}));
    EXPECT_EQ(h.currencies[0].amountText->text, "70");
    // Spending below zero is the callers' business (they ask CanBuy first).
    EXPECT_TRUE(h.UpdateCurrency(-100, CurrencyTypes::Coins, false, false));
    EXPECT_EQ(Stored(CurrencyTypes::Coins), -30);
}

// A float holds 24 significant bits, so comparing a large balance as a float can make it look
// bigger than it is. The price of 100.5 covers the opposite mistake, where cutting the price down
// to 100 would let a balance of 100 pay for it.
TEST_F(CurrenciesTest, CanBuyComparesTheWholeBalanceExactly) {
    CurrenciesHandler& h = MakeHandler();
    h.UpdateCurrency(100, CurrencyTypes::Gem, false, false);
    EXPECT_TRUE(h.CanBuy(100, CurrencyTypes::Gem));
    EXPECT_TRUE(h.CanBuy(0, CurrencyTypes::Gem));
    EXPECT_FALSE(h.CanBuy(100.5f, CurrencyTypes::Gem));
    h.UpdateCurrency(-1, CurrencyTypes::Gem, false, false);
    EXPECT_FALSE(h.CanBuy(100, CurrencyTypes::Gem));
    // 2^25 - 1 turns into 2^25 as a float; the balance is still one short of that price.
    h.UpdateCurrency((int64_t{1} << 25) - 1 - 99, CurrencyTypes::Gem, false, false);
    EXPECT_FALSE(h.CanBuy(33554432.0f, CurrencyTypes::Gem));
    // This price is far beyond the 64-bit range, where converting a float to an integer has no
    // defined result, so it must be turned down without such a conversion.
    EXPECT_FALSE(h.CanBuy(1e30f, CurrencyTypes::Gem));
}

// Each refused change is just one past the limit: 11 on top - 10 and -6 on the minimum + 5. A
// refusal has to leave the balance, the store and the listeners untouched, and the caller learns
// of it only from the false result.
TEST_F(CurrenciesTest, AChangeThatWouldLeaveThe64BitRangeIsRefusedWithNothingLost) {
    const int64_t top = std::numeric_limits<int64_t>::max();
    SaveLoadManager::SetCurrency("Coins", top - 10);
    SaveLoadManager::SetCurrency("Cubes", std::numeric_limits<int64_t>::min() + 5);
    CurrenciesHandler& h = MakeHandler();
    int told = 0;
    h.OnCurrencyChanged.Add([&] { ++told; });
    EXPECT_FALSE(h.UpdateCurrency(11, CurrencyTypes::Coins, false, false));
    EXPECT_FALSE(h.UpdateCurrency(-6, CurrencyTypes::Cubes, false, false));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), top - 10);
    EXPECT_EQ(Stored(CurrencyTypes::Coins), top - 10);
    EXPECT_EQ(Stored(CurrencyTypes::Cubes), std::numeric_limits<int64_t>::min() + 5);
    // Up to the very top is fine.
    EXPECT_TRUE(h.UpdateCurrency(10, CurrencyTypes::Coins, false, false));
    EXPECT_EQ(Stored(CurrencyTypes::Coins), top);
    // Landings past the top are refused one by one; the balance never wraps round.
    h.UpdateCurrency(-top, CurrencyTypes::Coins, false, false);
    h.Spawn2DCurrency(top, CurrencyTypes::Coins, {}, true, false);
    LandAll(h);
    const int64_t credit = 2 * (top / 20); // what one of the twenty icons credits
    // The balance starts from 0 here. Ten of the big icons bring it to top - 7, and the eleventh
    // no longer fits. If the small icon with the remainder of 7 lands early, its 14 push out the
    // tenth big one instead, and the balance ends 7 above top - credit. The bound therefore holds
    // in whatever order they land.
    EXPECT_GE(h.GetAmount(CurrencyTypes::Coins), top - credit);
    EXPECT_EQ(Stored(CurrencyTypes::Coins), h.GetAmount(CurrencyTypes::Coins));
}

// In these cases a small amount flies as six icons with one carrying it all, and a larger one as
// twenty equal shares plus one icon for the remainder: 50 gives 20 * 2 + 10. Doubling on landing
// makes that 100. One handler serves the whole table, so icons from earlier cases are there to be
// reused.
TEST_F(CurrenciesTest, FlyingIconsCountsCarriedAmountsAndDoubledCredit) {
    struct Case {
        int64_t amount;
        bool isFake;
        int icons;
        int64_t credited;
    } cases[] = {
        {0, false, 6, 0},                          // six empty icons
        {3, false, 6, 6},                          // five empty icons and one of 3
        {23, false, 21, 46},                       // twenty of 1 and one of 3
        {23, true, 21, 0},   {50, false, 21, 100}, // twenty of 2 and one of 10
    };
    CurrenciesHandler& h = MakeHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + (c.isFake ? " fake" : ""));
        int64_t before = h.GetAmount(CurrencyTypes::Diamond);
        // flightsInAir has to count the new icons straight from this call, before a frame has run,
        // or LandAll would return at once.
        h.Spawn2DCurrency(c.amount, CurrencyTypes::Diamond, {270, 480, 0}, true, c.isFake);
        EXPECT_EQ(h.flightsInAir(), c.icons);
        Frames(2);
        EXPECT_EQ(ActiveIcons(h), c.icons);
        EXPECT_EQ(h.GetAmount(CurrencyTypes::Diamond), before) << "nothing is credited before landing";
        LandAll(h);
        EXPECT_EQ(ActiveIcons(h), 0);
        EXPECT_EQ(h.GetAmount(CurrencyTypes::Diamond) - before, c.credited);
        EXPECT_EQ(Stored(CurrencyTypes::Diamond), h.GetAmount(CurrencyTypes::Diamond));
        // Icons are reused once their busy time is over.
        Frames(60);
    }
    // Five cases start 75 icons in total, yet the pool may hold no more than two full bursts of
    // 21.
    EXPECT_LE(h.icons.list().size(), 42u);
}

// A time scale of 0 stops game time, so only flights that run on real time can land. The counters
// are children of the canvas, which is also the icons' parent, so the local positions can be
// compared directly.
TEST_F(CurrenciesTest, IconsFlyInRealTimeAndEndOnTheCounter) {
    CurrenciesHandler& h = MakeHandler();
    engine.clock().SetTimeScale(0);
    h.Spawn2DCurrency(5, CurrencyTypes::Gem, {100, 100, 0}, true, false);
    LandAll(h); // lands although the game stands still
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Gem), 10);
    Vector3 counter = h.currencies[1].iconTarget->transform().localPosition();
    for (auto& item : h.icons.list()) {
        Vector3 p = item.value->transform().localPosition();
        EXPECT_NEAR(p.x, counter.x, 1.0f);
        EXPECT_NEAR(p.y, counter.y, 1.0f);
    }
}

// Pick-ups are physical bodies that burst out first and turn into flying icons later. Each of the
// twenty carries amount / 20 rounded down, so 25 gives twenty of 1, doubled to 40 on landing. Zero
// and negative amounts must create nothing at all, unlike the flat version, which sends empty
// icons for 0.
TEST_F(CurrenciesTest, PickUpsBurstWithRealForcesAndCreditWhenTheirIconsLand) {
    CurrenciesHandler& h = MakeHandler();
    h.Spawn3DCurrency(0, CurrencyTypes::Coins, {0, 1, 0}, false);
    h.Spawn3DCurrency(-4, CurrencyTypes::Coins, {0, 1, 0}, false);
    EXPECT_EQ(h.currencies[0].spawnedObjs.list().size(), 0u);
    EXPECT_EQ(h.flightsInAir(), 0);

    h.Spawn3DCurrency(25, CurrencyTypes::Coins, {0, 1, 0}, false);
    ASSERT_EQ(h.currencies[0].spawnedObjs.list().size(), 20u);
    EXPECT_EQ(h.icons.list().size(), 0u) << "icons appear only when the pick-ups go";
    // Six frames are about 0.1 s, inside the 0.2 s without colliders, and the twelve further down
    // bring it to about 0.3 s. The collider sits on a child of the template, hence the look at
    // child 0.
    Frames(6);
    int flying = 0, collidersOff = 0;
    for (auto& item : h.currencies[0].spawnedObjs.list()) {
        Rigidbody& body = *item.value;
        if (body.transform().position().y > 1.05f && body.velocity().SqrMagnitude() > 0) ++flying;
        if (!body.transform().GetChild(0).sceneObject().GetComponent<SphereCollider>()->enabled())
            ++collidersOff;
    }
    EXPECT_EQ(flying, 20) << "every pick-up is pushed up by a real force";
    EXPECT_EQ(collidersOff, 20) << "their colliders stay off for the first 0.2 s";
    Frames(12);
    for (auto& item : h.currencies[0].spawnedObjs.list())
        EXPECT_TRUE(
            item.value->transform().GetChild(0).sceneObject().GetComponent<SphereCollider>()->enabled());
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 0);
    // Works even though no icon may exist yet: pick-ups that are still lying about count as
    // flights in the air.
    LandAll(h);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 40);
    for (auto& item : h.currencies[0].spawnedObjs.list())
        EXPECT_FALSE(item.value->sceneObject().activeSelf());

    // The remainder is not carried: 30 makes twenty pick-ups of 1.
    Frames(200);
    h.Spawn3DCurrency(30, CurrencyTypes::Coins, {0, 1, 0}, false);
    EXPECT_EQ(h.currencies[0].spawnedObjs.list().size(), 20u) << "free pick-ups are reused";
    LandAll(h);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 80);
    // A fake burst goes through the whole flight but must leave the balance at 80.
    h.Spawn3DCurrency(30, CurrencyTypes::Coins, {0, 1, 0}, true);
    LandAll(h);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Coins), 80);
}

TEST_F(CurrenciesTest, TheNewestHandlerReplacesAnOlderOne) {
    CurrenciesHandler& first = MakeHandler();
    EXPECT_EQ(CurrenciesHandler::GetInstance(), &first);
    // Taken before the second handler exists, because the plain reference must not be used once
    // its object is destroyed. The Ref turns false instead, which makes the removal visible to the
    // test.
    Ref<CurrenciesHandler> older(first);
    SceneObject& o = scene().CreateObject("Second");
    CurrenciesHandler& second = o.AddComponent<CurrenciesHandler>();
    EXPECT_FALSE(older) << "the older handler is destroyed at once";
    EXPECT_EQ(CurrenciesHandler::GetInstance(), &second);
    // The extra frame shows that clearing away the older handler does not reset the instance that
    // now points to the new one.
    Frames(1);
    EXPECT_EQ(CurrenciesHandler::GetInstance(), &second);
}

// The adder is told only the currency, not which handler to use. The thousand arrives without a
// flight, so it is there at once and is not doubled.
TEST_F(CurrenciesTest, AnAdderGrantsAThousand) {
    CurrenciesHandler& h = MakeHandler();
    CurrencyAdder& adder = scene().CreateObject("Adder").AddComponent<CurrencyAdder>();
    adder.currencyType = CurrencyTypes::Cubes;
    adder.AddCurrency();
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Cubes), 1000);
    EXPECT_EQ(Stored(CurrencyTypes::Cubes), 1000);
}

} // namespace

namespace {

// The listener is added before the handler because the stored text is read during creation. Text
// that is not wholly a number counts as damaged and gives 0, not 12. The later change writes a
// clean 5 under the normal key and must leave the copy of the old text alone.
TEST_F(CurrenciesTest, ADamagedStoredBalanceIsReportedAndKeptAside) {
    store.SetString("Currency_Gem", "12abc");
    std::vector<std::string> errors;
    int id = Log::Current().Subscribe([&](LogType t, const std::string& m, const std::string&) {
        if (t == LogType::Error) errors.push_back(m);
    });
    CurrenciesHandler& h = MakeHandler();
    // Ends the subscription before the later change, so only messages from creation are counted.
    // The callback also refers to a local vector and must not outlive it.
    Log::Current().Unsubscribe(id);
    EXPECT_EQ(h.GetAmount(CurrencyTypes::Gem), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Currency_Gem.corrupt"), std::string::npos) << errors[0];
    h.UpdateCurrency(5, CurrencyTypes::Gem, false, false);
    EXPECT_EQ(store.GetString("Currency_Gem"), "5");
    EXPECT_EQ(store.GetString("Currency_Gem.corrupt"), "12abc");
}

} // namespace

namespace {

// The instance is reached through a static pointer, which would be left pointing at a destroyed
// object if the handler did not clear it when its scene is replaced.
TEST_F(CurrenciesTest, TheInstanceGoesWithItsScene) {
    MakeHandler();
    ASSERT_NE(CurrenciesHandler::GetInstance(), nullptr);
    engine.scenes().LoadSceneNow("empty", nullptr);
    EXPECT_EQ(CurrenciesHandler::GetInstance(), nullptr);
}

} // namespace
