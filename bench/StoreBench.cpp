// What opening the save store costs as it grows: the whole open (header, full integrity check, every
// row's check sum, statements), beside SQLite's quick and full checks alone on the same file; and what a
// pack purchase's five writes cost one by one, as one batch, and deferred as in a frame (one flush).
#include "platform/storage/PrefsStore.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// A store of `keys` values, a third of each kind, texts the size of a saved card list.
fs::path MakeStore(int keys) {
    fs::path dir = fs::temp_directory_path() / ("tf-storebench-" + std::to_string(keys));
    fs::remove_all(dir);
    auto store = platform::PrefsStore::OpenIn(dir);
    for (int i = 0; i < keys; ++i) {
        std::string k = "key" + std::to_string(i);
        if (i % 3 == 0) store->SetInt(k, i);
        if (i % 3 == 1) store->SetFloat(k, static_cast<float>(i) * 0.5f);
        if (i % 3 == 2)
            store->SetString(k, "{\"list\":[{\"CardID\":" + std::to_string(i) + ",\"level\":3}]}");
    }
    return dir / platform::PrefsStore::kFileName;
}

void BM_Open(benchmark::State& state) {
    fs::path file = MakeStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto store = platform::PrefsStore::Open(file);
        if (!store) state.SkipWithError("the store did not open");
        benchmark::DoNotOptimize(store);
    }
    fs::remove_all(file.parent_path());
}

void Pragma(benchmark::State& state, const char* sql) {
    fs::path file = MakeStore(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(s));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    fs::remove_all(file.parent_path());
}

void BM_QuickCheck(benchmark::State& state) {
    Pragma(state, "PRAGMA quick_check");
}
void BM_IntegrityCheck(benchmark::State& state) {
    Pragma(state, "PRAGMA integrity_check");
}

// A pack purchase's writes: the balance, the card list, the counter and the pack level, the slots.
void PurchaseWrites(platform::PrefsStore& store, int n) {
    store.SetString("Currency_Gem", std::to_string(1000 - n));
    store.SetString("CardsCardLevels",
                    "{\"list\":[{\"id\":0,\"count\":" + std::to_string(n) + ",\"level\":0}]}");
    store.SetInt("CardsBoughtCardscount", n);
    store.SetInt("CardsBoughtCardslevel", 0);
    store.SetString("CardsEquippedCards", "{\"list\":[-1,-1,-1]}");
}

void BM_PurchaseWrites(benchmark::State& state) {
    const bool batched = state.range(0) == 1, deferred = state.range(0) == 2;
    fs::path file = MakeStore(300);
    auto store = platform::PrefsStore::Open(file);
    int n = 0;
    for (auto _ : state) {
        if (deferred) {
            store->SetDeferred(true);
            PurchaseWrites(*store, ++n);
            if (!store->Flush(false)) state.SkipWithError("the writes were not flushed");
        } else if (batched) {
            platform::PrefsStore::Batch batch(*store);
            PurchaseWrites(*store, ++n);
            if (!batch.Commit()) state.SkipWithError("the batch was not committed");
        } else {
            PurchaseWrites(*store, ++n);
        }
    }
    state.SetLabel(deferred ? "deferred, one flush" : batched ? "one batch" : "one by one");
    store.reset();
    fs::remove_all(file.parent_path());
}

} // namespace

BENCHMARK(BM_PurchaseWrites)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickCheck)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegrityCheck)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
