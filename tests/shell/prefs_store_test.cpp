// The preferences store: the stored form, the type tags, the read errors, the order of pending writes,
// and a disk that fills up under the writer.
#include <chrono>
#include <limits>
#include <thread>

#include "ecs/module_logs.h"
#include "ecs/storage_adapter.h"
#include "ecs/variable_container.h"
#include "shell/startup_steps.h"
#include "shell_fixture.h"
#include "support/faulty_sqlite_vfs.h"

namespace Scripts {
namespace {

using GameMain::ECS::Value;
using shelltest::ShellTest;

class PrefsStoreTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        assist = MakeAssist();
    }
    Assist* assist = nullptr;
};

TEST_F(PrefsStoreTest, AWriteIsStoredByTheNextTickAndReadsBack) {
    assist->WritePrefsData("Game.gold", "Int32", Value(5));
    EXPECT_FALSE(engine::Prefs::HasKey("Game.gold")) << "no preference is touched when the write is queued";
    world.RunSeconds(0.1);
    EXPECT_EQ(engine::Prefs::GetString("Game.gold"), "Int32|5");
    EXPECT_EQ(assist->GetPrefsData("Game.gold"), Value(5));
}

TEST_F(PrefsStoreTest, TypeTagsReadBackAsTheirKinds) {
    struct Case {
        const char* stored;
        Value expected;
    };
    const Case cases[] = {
        {"Int|7", Value(7)},
        {"Int32|-3", Value(-3)},
        {"Float|0.5", Value(0.5f)},
        {"Single|1.25", Value(1.25f)},
        {"Double|0.1", Value(0.1)},
        {"Double|1e400", Value(std::numeric_limits<double>::infinity())},  // as the platform reads it
        {"Single|-Infinity", Value(-std::numeric_limits<float>::infinity())},
        {"Long|9000000000", Value(int64_t{9000000000})},
        {"Int64|-1", Value(int64_t{-1})},
        {"String|two words", Value("two words")},
        {"String|", Value("")},
        {"Bool|true", Value(true)},
        {"Boolean|False", Value(false)},
        {"Vector3|(1, 2, 3)", Value()},  // another type's name reads back as absent
    };
    for (const Case& c : cases) {
        engine::Prefs::SetString("k", c.stored);
        EXPECT_EQ(assist->GetPrefsData("k"), c.expected) << c.stored;
    }
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

TEST_F(PrefsStoreTest, ValuesWriteInTheirDefaultTextForm) {
    struct Case {
        const char* tag;
        Value value;
        const char* stored;
    };
    const Case cases[] = {
        {"Single", Value(0.1f), "Single|0.1"},    {"Double", Value(2.5), "Double|2.5"},
        {"Boolean", Value(true), "Boolean|True"}, {"Int64", Value(int64_t{-9000000000}), "Int64|-9000000000"},
        {"String", Value("a b"), "String|a b"},
    };
    for (const Case& c : cases) {
        assist->WritePrefsData("k", c.tag, c.value);
        assist->prefs().Flush();
        EXPECT_EQ(engine::Prefs::GetString("k"), c.stored);
        EXPECT_EQ(assist->GetPrefsData("k"), c.value) << c.stored;
    }
}

TEST_F(PrefsStoreTest, MissingEmptyAndMalformedEntriesReadAsAbsent) {
    EXPECT_TRUE(assist->GetPrefsData("nothing").empty());
    EXPECT_TRUE(log.Contains("GetPrefsValue Error: key=nothing isn't exist"));

    engine::Prefs::SetString("blank", "");
    EXPECT_TRUE(assist->GetPrefsData("blank").empty());
    engine::Prefs::SetInt("number", 3);  // not a text: reads as empty
    EXPECT_TRUE(assist->GetPrefsData("number").empty());

    // A string holding "|" is stored, but its three parts are not a stored value.
    assist->WritePrefsData("name", "String", Value("a|b"));
    assist->prefs().Flush();
    EXPECT_EQ(engine::Prefs::GetString("name"), "String|a|b");
    EXPECT_TRUE(assist->GetPrefsData("name").empty());
    engine::Prefs::SetString("untagged", "5");
    EXPECT_TRUE(assist->GetPrefsData("untagged").empty());

    auto errors = log.messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("GetPrefsValue Error: key=blank's value is empty"), std::string::npos);
    EXPECT_NE(errors[1].find("GetPrefsValue Error: key=number's value is empty"), std::string::npos);
    EXPECT_NE(errors[2].find("GetPrefsValue Error: key=name's format isn't correct"), std::string::npos);
    EXPECT_NE(errors[3].find("GetPrefsValue Error: key=untagged's format isn't correct"), std::string::npos);

    // A value that is not of its tag's type reaches the caller as a format error.
    engine::Prefs::SetString("bad", "Int32|five");
    EXPECT_THROW(assist->GetPrefsData("bad"), GameMain::ECS::FormatError);
}

TEST_F(PrefsStoreTest, TheLatestCallDecidesWhatIsStored) {
    // Two writes of one key before a tick: the later value, however the writes drain.
    assist->WritePrefsData("a", "Int32", Value(1));
    assist->WritePrefsData("b", "Int32", Value(10));
    assist->WritePrefsData("a", "Int32", Value(2));
    EXPECT_EQ(assist->prefs().pendingCount(), 2u);
    world.RunSeconds(0.5);
    EXPECT_EQ(engine::Prefs::GetString("a"), "Int32|2");
    EXPECT_EQ(engine::Prefs::GetString("b"), "Int32|10");

    // A delete is not undone by a write that was queued before it ...
    assist->WritePrefsData("a", "Int32", Value(3));
    assist->DeletePrefsData("a");
    world.RunSeconds(0.5);
    EXPECT_FALSE(engine::Prefs::HasKey("a"));
    // ... and a write after a delete is stored.
    assist->DeletePrefsData("b");
    assist->WritePrefsData("b", "Int32", Value(11));
    world.RunSeconds(0.5);
    EXPECT_EQ(engine::Prefs::GetString("b"), "Int32|11");
}

TEST_F(PrefsStoreTest, ReadsSeeOnlyWhatIsStoredAndPendingWritesSurviveTheBackground) {
    engine::Prefs::SetString("Game.gold", "Int32|1");
    world.RunFrames(1);  // the writer's first tick has passed; the next is 0.1 s away
    assist->WritePrefsData("Game.gold", "Int32", Value(2));
    EXPECT_EQ(assist->GetPrefsData("Game.gold"), Value(1))
        << "a read before the writer's tick sees the stored value";

    for (int i = 0; i < 5; ++i) assist->WritePrefsData("k" + std::to_string(i), "Int32", Value(i));
    world.SetPaused(true);
    EXPECT_EQ(assist->prefs().pendingCount(), 0u);
    EXPECT_EQ(engine::Prefs::GetString("Game.gold"), "Int32|2");
    EXPECT_EQ(engine::Prefs::GetString("k4"), "Int32|4");
}

// The disk fills up partway through a stream of writes and has room again later: the writer goes on
// (one error line, not one a tick), and every value is stored once there is room.
TEST_F(PrefsStoreTest, AFullDiskDelaysTheWritesAndLosesNone) {
    engine::Prefs::SetRetryInterval(std::chrono::milliseconds(50));
    qbtest::FaultySqliteVfs vfs;
    PrefsStore& store = assist->prefs();
    for (int step = 0; step < 280; ++step) {
        if (step == 30) vfs.Set(qbtest::FaultySqliteVfs::Fault::FullDisk);
        store.Write("step" + std::to_string(step % 40), "Int32", Value(step));
        store.WriteOne();
    }
    EXPECT_GT(vfs.failures(), 0);
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    vfs.Set(qbtest::FaultySqliteVfs::Fault::None);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the retry interval, in real time
    world.RunSeconds(0.2);                                        // the writer's idle ticks
    EXPECT_TRUE(log.Contains("writes reach the disk again"));
    engine::Prefs::Close();
    engine::Prefs::SetRetryInterval(std::chrono::seconds(1));
    for (int key = 0; key < 40; ++key)
        EXPECT_EQ(ReadPrefsValue("step" + std::to_string(key)), Value(240 + key)) << key;
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    engine::Prefs::Close();  // before the VFS it runs on goes
}

TEST_F(PrefsStoreTest, StoredVariablesGoThroughTheStorageAdapter) {
    RegisterPrefsHandlers();
    RegisterPrefsHandlers();  // the loading stage runs again after a login: still one set of handlers
    auto container = std::make_shared<GameMain::ECS::VariableContainer>("Game");
    container->DeclareVariable("gold", Value(0))->Storage();
    container->ModifyVariable("gold", Value(7));
    EXPECT_EQ(assist->prefs().pendingCount(), 1u);
    world.RunSeconds(0.2);
    EXPECT_EQ(engine::Prefs::GetString("Game.gold"), "Int32|7");

    auto fresh = std::make_shared<GameMain::ECS::VariableContainer>("Game");
    fresh->DeclareVariable("gold", Value(0))->Storage()->ReadFromLocalStorage();
    EXPECT_EQ(fresh->GetVariableValue("gold"), Value(7));
}

}  // namespace
}  // namespace Scripts
