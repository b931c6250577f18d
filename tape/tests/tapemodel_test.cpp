// The tape grid's model against the tape it shows: after every batch of keys, pastes, trimming and
// fresh tapes it holds exactly the tape's rows, and QAbstractItemModelTester checks every signal.
#include "tape/tapemodel.h"

#include "tape/tapeengine.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using qwerl::TapeEngine;
using qwerl::TapeModel;

// Types keys into the engine as a paste with no additions. Only the tape counts here, not
// whether a key was refused (500 ones overflow, and the rest of that paste beeps).
void Type(TapeEngine& engine, const std::string& keys)
{
    static_cast<void>(engine.paste(keys, qwerl::PasteAddWhere::PASTE_ADD_NONE, 0));
}

// Compares number and mark cells as displayed text. The row count is an ASSERT because the loop
// indexes both sides by the tape's count; it leaves only this helper, so the caller goes on with
// its next step.
void ExpectSameRows(const TapeModel& model, const TapeEngine& engine, const std::string& step)
{
    const qwerl::PaperTape& tape = engine.tape();
    ASSERT_EQ(model.rowCount(), tape.rowCount()) << step;
    for (int r = 0; r < tape.rowCount(); ++r) {
        EXPECT_EQ(model.index(r, 0).data().toString().toStdString(), tape.row(r).numberCell)
            << step << " row " << r;
        EXPECT_EQ(model.index(r, 1).data().toString().toStdString(), tape.row(r).markCell)
            << step << " row " << r;
    }
}

TEST(TapeModel, FollowsTheTapeThroughEveryKindOfChange)
{
    TapeEngine engine(40);
    engine.tape().SetTapeVisibleRows(10);
    engine.tape().reset();
    TapeModel model(engine.tape());
    // Declared after the model, so it is destroyed first. In Fatal mode a wrong signal or index
    // ends the whole test program at the step that caused it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps share one engine and one model, so their order matters: "*" replaces the "+" that
    // "12+" has just left on the tape.
    const Step steps[] = {
        {"12 +", [&] { Type(engine, "12+"); }},
        {"operator replaced", [&] { Type(engine, "*"); }},
        {"3 =", [&] { Type(engine, "3="); }},
        {"paper advance",
         [&] { EXPECT_FALSE(engine.DispatchKey(qwerl::TapeKey::BTN_ADVANCE).beeped); }},
        {"past the tape length",
         [&] {
             for (int i = 0; i < 20; ++i)
                 Type(engine, "1+");
         }},
        {"mark of a full tape's last row", [&] { Type(engine, "-"); }},
        {"long paste", [&] { Type(engine, std::string(500, '1') + "+2="); }},
        {"trimmed",
         [&] {
             engine.tape().SetTapeLength(40);
             Type(engine, "5+");
         }},
        {"new tape", [&] { engine.newTape(); }},
        {"after a new tape", [&] { Type(engine, "7+8="); }},
    };
    for (const Step& step : steps) {
        step.act();
        // Called once per step and not once per key, so the twenty pastes of "1+" reach the model
        // as a single change.
        model.sync();
        ExpectSameRows(model, engine, step.name);
    }
}

TEST(TapeModel, ReportsSmallChangesAsRowsAndLargeOnesAsAReset)
{
    TapeEngine engine(255);
    engine.tape().SetTapeVisibleRows(5);
    engine.tape().reset();
    TapeModel model(engine.tape());
    // The spies are attached before the first sync(), so they count the signals from the very
    // first change.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    Type(engine, "12+");
    EXPECT_FALSE(model.sync());
    ASSERT_EQ(inserted.size(), 1);
    // The signal's arguments are parent, first and last, so this is the first new row: six rows, 0
    // to 5, precede it.
    EXPECT_EQ(inserted[0][1].toInt(), 6);
    Type(engine, "*");
    EXPECT_FALSE(model.sync());
    ASSERT_EQ(changed.size(), 1);
    // Replacing "+" by "*" touches only the mark in column 1 of row 6, the row just inserted, so
    // no row may be added for it.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(6, 1));

    std::string many;
    // 200 additions go in before a single sync(), too many to report as rows: sync() then returns
    // true and exactly one reset is signalled.
    for (int i = 0; i < 200; ++i)
        many += "1+";
    Type(engine, many);
    EXPECT_TRUE(model.sync());
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), engine.tape().rowCount());
}

} // namespace
