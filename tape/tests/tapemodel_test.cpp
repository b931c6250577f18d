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

void ExpectSameRows(const TapeModel& model, const TapeEngine& engine, const std::string& step)
{
    const qwerl::PaperTape& tape = engine.tape();
    ASSERT_EQ(model.rowCount(), tape.rowCount()) << step;
    for (int r = 0; r < tape.rowCount(); ++r) {
        EXPECT_EQ(model.index(r, 0).data().toString().toStdString(), tape.row(r).numberCell) << step << " row " << r;
        EXPECT_EQ(model.index(r, 1).data().toString().toStdString(), tape.row(r).markCell) << step << " row " << r;
    }
}

TEST(TapeModel, FollowsTheTapeThroughEveryKindOfChange)
{
    TapeEngine engine(40);
    engine.tape().SetTapeVisibleRows(10);
    engine.tape().reset();
    TapeModel model(engine.tape());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"12 +", [&] { engine.paste("12+", 0, 0); }},
        {"operator replaced", [&] { engine.paste("*", 0, 0); }},
        {"3 =", [&] { engine.paste("3=", 0, 0); }},
        {"paper advance", [&] { engine.DispatchKey(qwerl::BTN_ADVANCE); }},
        {"past the tape length", [&] { for (int i = 0; i < 20; ++i) engine.paste("1+", 0, 0); }},
        {"mark of a full tape's last row", [&] { engine.paste("-", 0, 0); }},
        {"long paste", [&] { engine.paste(std::string(500, '1') + "+2=", 0, 0); }},
        {"trimmed", [&] { engine.tape().SetTapeLength(40); engine.paste("5+", 0, 0); }},
        {"new tape", [&] { engine.newTape(); }},
        {"after a new tape", [&] { engine.paste("7+8=", 0, 0); }},
    };
    for (const Step& step : steps) {
        step.act();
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
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    engine.paste("12+", 0, 0);
    EXPECT_FALSE(model.sync());
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 6);
    engine.paste("*", 0, 0);
    EXPECT_FALSE(model.sync());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(6, 1));

    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "1+";
    engine.paste(many, 0, 0);
    EXPECT_TRUE(model.sync());
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), engine.tape().rowCount());
}

} // namespace
