#include "game/economy/CurrenciesHandler.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/storage/PrefsStore.h"
#include <gtest/gtest.h>

using platform::Ref;

namespace {
// An engine with a store of its own and an empty scene.
class CurrenciesHandlerTest : public testing::Test {
protected:
    CurrenciesHandlerTest() { engine.scenes().LoadSceneNow("shop", nullptr); }
    ~CurrenciesHandlerTest() override { engine.scenes().Unload(); }
    CurrenciesHandler& Make(const std::string& name) {
        return engine.activeScene().CreateObject(name).AddComponent<CurrenciesHandler>();
    }
    platform::PrefsStore store = platform::PrefsStore::InMemory();
    platform::Engine engine{{1, false, &store}};
};
} // namespace

TEST_F(CurrenciesHandlerTest, TheNewestHandlerReplacesAnOlderOne) {
    Ref<CurrenciesHandler> older = &Make("older");
    EXPECT_EQ(CurrenciesHandler::GetInstance(), older.Get());
    older->UpdateCurrency(10, CurrencyTypes::Coins, false, false);

    CurrenciesHandler& newer = Make("newer");
    EXPECT_FALSE(older) << "the older handler is destroyed";
    EXPECT_EQ(CurrenciesHandler::GetInstance(), &newer);
    EXPECT_EQ(newer.GetAmount(CurrencyTypes::Coins), 10); // loaded from the store at creation
}

TEST_F(CurrenciesHandlerTest, TheInstanceGoesWithItsScene) {
    Make("handler");
    ASSERT_NE(CurrenciesHandler::GetInstance(), nullptr);
    engine.scenes().LoadSceneNow("empty", nullptr);
    EXPECT_EQ(CurrenciesHandler::GetInstance(), nullptr);
}
