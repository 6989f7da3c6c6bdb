// The garage progress model: its stored form byte for byte, loading with the
// back-fill of the highest refit step, the fallback to vehicle 1, and what
// happens to stored text that does not read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/kv_store.h"
#include "framework/stored_property.h"
#include "garage/data/truck_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// Saved text is compared character by character, so the member order, the missing spaces and the
// written-out false and 0 values are all part of the stored form.
constexpr const char* kNewPlayer =
    R"({"1":{"truckId":1,"isSetMetalness":false,"metalnessTypeIndex":0,"isInstallContainerFinished":false,)"
    R"("needExpandViewArea":false,"needEnterTruck":true,"truckPerStepDatasDic":{}}})";
// The step object holds the values of TruckPerStepData{1, 3, 2, 0, 0, true, false} in that order,
// and its key "3" repeats buildId. Against kNewPlayer, needEnterTruck is the other difference.
constexpr const char* kAfterStepThree =
    R"({"1":{"truckId":1,"isSetMetalness":false,"metalnessTypeIndex":0,"isInstallContainerFinished":false,)"
    R"("needExpandViewArea":false,"needEnterTruck":false,"truckPerStepDatasDic":{"3":{"truckId":1,"buildId":3,)"
    R"("stepType":2,"selectIndex":0,"customValue":0,"isFinished":true,"isUiAnimFinished":false}}}})";

// Progress passes from one Start() to the next through Engine::Prefs() alone. A test can therefore
// put text into the store first and then see what loading makes of it.
class TruckModelTest : public ::testing::Test {
protected:
    // A new architecture over the store as it is now, as a new run would load it.
    TruckModel& Start() {
        // Assigning the new world directly would build it while the old one still lived. Resetting
        // first means two worlds never share the store. It also ends the life of the model that an
        // earlier Start() returned, so references to it must not be used afterwards.
        world.reset();
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) { w.With<TruckModel>(); });
        return world->Model<TruckModel>();
    }
    static std::string Stored(std::string_view key) { return Engine::Prefs().GetString(key); }

    // Declared before world, so it is built first and destroyed last, and the world is torn down
    // while the harness still exists.
    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world;
};

// Checks the defaults in memory and then the store itself, because a default that had been written
// while loading would look the same from the model alone.
TEST_F(TruckModelTest, AFreshInstallStartsOnVehicleOneAndStoresNothingUntilSaved) {
    TruckModel& model = Start();
    EXPECT_EQ(model.TruckIndex, 1);
    EXPECT_EQ(model.IsTruckTransiting, 0);
    ASSERT_EQ(model.TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_TRUE(model.TruckPerVehicleDatasDic.at(1).needEnterTruck);
    EXPECT_TRUE(model.TruckPerVehicleDatasDic.at(1).truckPerStepDatasDic.empty());
    EXPECT_TRUE(model.TruckAssetUrlDic.empty());
    EXPECT_EQ(model.maxRefitStepValue->Value(), 0);
    // The highest step value belongs in this list too: with no steps bought it stays 0, and
    // loading leaves its key absent.
    for (std::string_view key : {TruckConst::TruckIndex, TruckConst::IsTruckTransiting, TruckConst::TruckPerVehicleDatasDic,
                                 TruckConst::TruckAssetUrlDic, TruckConst::MaxRefitStepValue}) {
        EXPECT_FALSE(Engine::Prefs().HasKey(key)) << key;
    }
}

TEST_F(TruckModelTest, SavedTextIsByteExactAndReadsBackEqual) {
    TruckModel& model = Start();
    // Saves the untouched defaults first, which fixes the text that the later change is measured
    // against.
    model.Save();
    EXPECT_EQ(Stored(TruckConst::TruckPerVehicleDatasDic), kNewPlayer);
    EXPECT_EQ(Stored(TruckConst::TruckAssetUrlDic), "{}");

    model.TruckPerVehicleDatasDic[1].needEnterTruck = false;
    // The braces follow the member order truckId, buildId, stepType, selectIndex, customValue,
    // isFinished, isUiAnimFinished, so reordering that struct would silently change what this line
    // means.
    model.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[3] = TruckPerStepData{1, 3, 2, 0, 0, true, false};
    model.Save();
    EXPECT_EQ(Stored(TruckConst::TruckPerVehicleDatasDic), kAfterStepThree);

    // Members in insertion order, not key order: the last bought step stays last.
    model.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[12] = TruckPerStepData{1, 12, 5, 1, 0, true, true};
    // Step 4 is added after 3 and 12, so the text must hold them as 3, 12, 4. A map sorted by key
    // would write 3, 4, 12 and lose which step was bought last.
    model.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[4] = TruckPerStepData{1, 4, 2, 0, 0, true, false};
    // Vehicle 3 is recorded before vehicle 2 for the same reason: the expected text has "3" ahead
    // of "2".
    model.TruckAssetUrlDic[3] = "0123456789abcdef0123456789abcdef";
    model.TruckAssetUrlDic[2] = "fedcba9876543210fedcba9876543210";
    // There is no progress record for vehicle 3, yet the index is expected to come back as 3 after
    // the reload.
    model.TruckIndex = 3;
    model.Save();
    const std::string text = Stored(TruckConst::TruckPerVehicleDatasDic);
    EXPECT_LT(text.find(R"("12":)"), text.find(R"("4":)"));
    EXPECT_EQ(Stored(TruckConst::TruckAssetUrlDic),
              R"({"3":"0123456789abcdef0123456789abcdef","2":"fedcba9876543210fedcba9876543210"})");
    EXPECT_EQ(Engine::Prefs().DirtyCount(), 0u);  // flushed

    // This has to be a copy, since the next Start() destroys the world that owns model and would
    // leave a reference dangling.
    const TruckVehicleMap before = model.TruckPerVehicleDatasDic;
    TruckModel& reloaded = Start();
    EXPECT_EQ(reloaded.TruckIndex, 3);
    EXPECT_EQ(reloaded.TruckPerVehicleDatasDic, before);
    // The back entry is step 4, not the highest id 12, so the insertion order survives reading as
    // well as writing.
    EXPECT_EQ(reloaded.TruckPerVehicleDatasDic.at(1).truckPerStepDatasDic.back().first, 4);
    EXPECT_EQ(*reloaded.TruckAssetUrlDic.Find(2), "fedcba9876543210fedcba9876543210");
}

TEST_F(TruckModelTest, MissingMembersKeepTheirDefaults) {
    // Vehicle 1 leaves needEnterTruck out and must read as true. Vehicle 2 gives false explicitly,
    // which shows that the default does not overwrite a stored value.
    Engine::Prefs().SetString(TruckConst::TruckPerVehicleDatasDic, R"({"1":{"truckId":1},"2":{"truckId":2,"needEnterTruck":false}})");
    TruckModel& model = Start();
    EXPECT_TRUE(model.TruckPerVehicleDatasDic.at(1).needEnterTruck);
    EXPECT_FALSE(model.TruckPerVehicleDatasDic.at(2).needEnterTruck);
    EXPECT_TRUE(model.TruckPerVehicleDatasDic.at(2).truckPerStepDatasDic.empty());
}

// One row of the back-fill table: what the store holds for the highest step value before loading,
// and what the model must hold afterwards.
struct BackFillCase {
    const char* name;
    int storedMax;  // -1: key absent
    int expected;
};

// The parameter interface is added to the existing fixture so that these cases can use Start() as
// well.
class TruckBackFillTest : public TruckModelTest, public ::testing::WithParamInterface<BackFillCase> {};

// The expected 20502 reads as 2 * 10000 + 5 * 100 + 2: vehicle 2, five steps, option 2. The middle
// part is the number of recorded steps, not the highest id, which is 9, and the option is not that
// of the last record, which is 0.
TEST_P(TruckBackFillTest, TheHighestStepIsFilledOnlyWhenItWasNeverStored) {
    const BackFillCase& c = GetParam();
    // Two vehicles; vehicle 2 has five steps with options 0, 2, 0, 1, 0.
    Engine::Prefs().SetString(
        TruckConst::TruckPerVehicleDatasDic,
        R"({"1":{"truckId":1},"2":{"truckId":2,"truckPerStepDatasDic":{)"
        R"("1":{"truckId":2,"buildId":1,"selectIndex":0,"isFinished":true},"2":{"truckId":2,"buildId":2,"selectIndex":2,"isFinished":true},)"
        R"("3":{"truckId":2,"buildId":3,"selectIndex":0,"isFinished":true},"7":{"truckId":2,"buildId":7,"selectIndex":1,"isFinished":true},)"
        R"("9":{"truckId":2,"buildId":9,"selectIndex":0,"isFinished":true}}}})");
    // A negative storedMax writes nothing, so the key is truly absent, while 0 is written as a
    // real value. Both cases expect the back-fill, so a stored 0 counts as not filled yet.
    if (c.storedMax >= 0) Engine::Prefs().SetInt(TruckConst::MaxRefitStepValue, c.storedMax);
    TruckModel& model = Start();
    EXPECT_EQ(model.maxRefitStepValue->Value(), c.expected);
    // No Save() has run here, so loading itself must have put the filled value into the store.
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::MaxRefitStepValue), c.expected);
}

// The kept value 10301 is lower than the 20502 the records would give, which shows that a stored
// value above 0 is not raised to match them.
INSTANTIATE_TEST_SUITE_P(Cases, TruckBackFillTest,
                         ::testing::Values(BackFillCase{"NeverStored", -1, 20502}, BackFillCase{"StoredZero", 0, 20502},
                                           BackFillCase{"StoredValueKept", 10301, 10301}),
                         [](const auto& info) { return std::string(info.param.name); });

// The vehicle counts ten thousands, the step hundreds and the option ones: 3 * 10000 + 12 * 100 +
// 1 = 31201. For vehicle 2000000 the product would be 20000000000, beyond a 32-bit int, so the
// result stops at 2147483647.
TEST(TruckRefitStepValue, VehicleStepAndOptionInOneNumberThatNeverOverflows) {
    EXPECT_EQ(TruckRefitStepValue(3, 12, 1), 31201);
    EXPECT_EQ(TruckRefitStepValue(3, 4, 2), 30402);
    EXPECT_EQ(TruckRefitStepValue(1, 0, 0), 10000);
    // A stored vehicle index far beyond any table stays the largest value.
    EXPECT_EQ(TruckRefitStepValue(2000000, 1, 0), 2147483647);
}

// Vehicle 2 is missing between 1 and 3. The step of vehicle 3 is then not counted and the value
// stays 0, although vehicle 3 with one step and option 0 would give 30100.
TEST_F(TruckModelTest, TheBackFillNeedsRecordsNumberedFromOne) {
    Engine::Prefs().SetString(TruckConst::TruckPerVehicleDatasDic,
                              R"({"1":{"truckId":1},"3":{"truckId":3,"truckPerStepDatasDic":{"1":{"buildId":1}}}})");
    EXPECT_EQ(Start().maxRefitStepValue->Value(), 0);
}

// Vehicle 1 gets a step but no bundle record, while vehicles 2 and 3 get both, so the test can
// tell what is dropped from what is kept.
TEST_F(TruckModelTest, FallingBackToVehicleOneKeepsItsProgressAndWritesEveryKey) {
    TruckModel& model = Start();
    model.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[2] = TruckPerStepData{1, 2, 3, 0, 0, true, true};
    for (int id : {2, 3}) {
        model.TruckPerVehicleDatasDic[id].truckId = id;
        // Gives vehicle 2 a text of 32 times 'c' and vehicle 3 one of 32 times 'd', the same
        // length as the fingerprints used above.
        model.TruckAssetUrlDic[id] = std::string(32, static_cast<char>('a' + id));
    }
    model.TruckIndex = 1;
    model.RefreshDataByCheckTruckRes();
    EXPECT_EQ(model.TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_EQ(model.TruckPerVehicleDatasDic.at(1).truckPerStepDatasDic.size(), 1u);
    EXPECT_TRUE(model.TruckAssetUrlDic.empty());
    // The values are read from the store without a Save() in the test, so
    // RefreshDataByCheckTruckRes() must have written them itself.
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::TruckIndex), 1);
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::IsTruckTransiting), 0);
    EXPECT_EQ(Stored(TruckConst::TruckAssetUrlDic), "{}");
    EXPECT_NE(Stored(TruckConst::TruckPerVehicleDatasDic).find(R"("truckPerStepDatasDic":{"2":)"), std::string::npos);
}

TEST_F(TruckModelTest, SavingTheTransitingFlagWritesOnlyThatKey) {
    TruckModel& model = Start();
    model.Save();
    // This change stays in memory on purpose. If saving the flag wrote the progress too, the
    // stored text would no longer equal kNewPlayer.
    model.TruckPerVehicleDatasDic[1].needEnterTruck = false;
    model.IsTruckTransiting = 1;
    model.SaveDataIsTruckTransiting();
    EXPECT_EQ(Engine::Prefs().GetInt(TruckConst::IsTruckTransiting), 1);
    EXPECT_EQ(Stored(TruckConst::TruckPerVehicleDatasDic), kNewPlayer);
    // Nothing is left dirty, so the flag was committed at once and does not wait for the next full
    // save.
    EXPECT_EQ(Engine::Prefs().DirtyCount(), 0u);
}

TEST_F(TruckModelTest, UnreadableProgressIsKeptAsideAndNeverWipedBySaving) {
    // This text is valid JSON, but buildId holds a word where a number belongs. The other key
    // below gets text that is not JSON at all, so both ways of failing are covered.
    const std::string broken = R"({"1":{"truckId":1,"truckPerStepDatasDic":{"3":{"buildId":"three"}}}})";
    Engine::Prefs().SetString(TruckConst::TruckPerVehicleDatasDic, broken);
    Engine::Prefs().SetString(TruckConst::TruckAssetUrlDic, "{not json");
    TruckModel& model = Start();
    // One bad member makes the whole progress fall back to the default, so nothing of a half-read
    // record remains in the model.
    EXPECT_EQ(model.TruckPerVehicleDatasDic, TruckModel::InitUserTruckData());
    EXPECT_TRUE(model.TruckAssetUrlDic.empty());
    EXPECT_EQ(Stored(Tavol::Framework::CorruptBackupKey(TruckConst::TruckPerVehicleDatasDic)), broken);
    EXPECT_EQ(Stored(Tavol::Framework::CorruptBackupKey(TruckConst::TruckAssetUrlDic)), "{not json");

    // The game plays on from the default; the old text is still there after saving and a restart.
    model.Save();
    // The second load finds the good text that Save() wrote, and it must not replace the backup
    // with it.
    Start();
    EXPECT_EQ(Stored(Tavol::Framework::CorruptBackupKey(TruckConst::TruckPerVehicleDatasDic)), broken);
    EXPECT_EQ(Stored(TruckConst::TruckPerVehicleDatasDic), kNewPlayer);
}

// A store that counts its transactions, over an in-memory one.
class CountingStore final : public Engine::KeyValueStore {
public:
    // The reads and writes below pass straight to the inner store, so the model sees ordinary
    // behaviour and the counters are the one addition.
    CountingStore() : mInner(Engine::KeyValueStore::Open({})) {}
    bool HasKey(std::string_view key) const override { return mInner->HasKey(key); }
    Type TypeOf(std::string_view key) const override { return mInner->TypeOf(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return mInner->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return mInner->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override { return mInner->GetString(key, d); }
    // The comma runs Write() before the inner call, so the write is counted against the batch that
    // is open at that moment.
    void SetInt(std::string_view key, int32_t v) override { Write(), mInner->SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { Write(), mInner->SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { Write(), mInner->SetString(key, v); }
    void DeleteKey(std::string_view key) override { mInner->DeleteKey(key); }
    void DeleteAll() override { mInner->DeleteAll(); }
    // Inside a batch the commit is just noted in mCommitWanted and reported as done. The inner
    // store is not committed until a Commit() arrives with mBatchDepth back at 0.
    bool Commit() override {
        if (mBatchDepth > 0) {
            mCommitWanted = true;
            return true;
        }
        // The dirty count has to be read before the inner Commit(), which clears it. A commit with
        // nothing dirty is passed on but not counted, so it cannot hide or fake a transaction.
        if (mInner->DirtyCount() > 0) ++commits, committedTogether.push_back(mInner->DirtyCount());
        return mInner->Commit();
    }
    size_t DirtyCount() const override { return mInner->DirtyCount(); }
    int commits = 0;
    std::vector<size_t> committedTogether;
    int writesInsideBatch = 0;

private:
    // Writes made outside a batch are left out of the count, so a save that skipped the batch
    // would show up as a number below 4.
    void Write() {
        if (mBatchDepth > 0) ++writesInsideBatch;
    }
    std::unique_ptr<Engine::KeyValueStore> mInner;
};

TEST_F(TruckModelTest, OneSaveIsOneTransaction) {
    auto store = std::make_unique<CountingStore>();
    // Ownership moves into SetPrefs() on the next line, so this plain pointer is how the test
    // still reaches the counters. The store must be in place before Start(), because the model
    // loads from it.
    CountingStore* counting = store.get();
    Engine::SetPrefs(std::move(store));
    TruckModel& model = Start();
    model.TruckIndex = 2;
    model.TruckPerVehicleDatasDic[2].truckId = 2;
    model.TruckAssetUrlDic[2] = std::string(32, 'f');
    model.Save();
    EXPECT_EQ(counting->commits, 1);
    // One commit of four dirty keys, together with four writes inside the batch, means that no key
    // was saved separately.
    EXPECT_EQ(counting->committedTogether, (std::vector<size_t>{4}));
    EXPECT_EQ(counting->writesInsideBatch, 4);
    // Comes last because counting points into the store that is given up here and must not be read
    // afterwards.
    Engine::SetPrefs(nullptr);
}

}  // namespace
