/*
 * Exercises putting a product on a bill line, either by a typed code or through a picker opened by
 * a key press. The fixture replaces the three dialogs with lambdas that record what they are given
 * and return preset answers. A test therefore sets picked, added and the message-box answers
 * first, makes its call, then reads the grid, the recorded boxes and the notes. The name path runs
 * in a fixed order: the question about replacing a product, the picker, the offer to add an
 * unknown name, then the line fill and the last-sale note.
 */
#include "LineFillFixture.h"
#include "sales/BatchLineRules.h"
#include "sales/ProductChoice.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

using namespace SalesDoc;
using BatchLines::Num;

namespace {

class ProductChoiceTest : public LineFillFixture {
protected:
    void SetUp() override
    {
        LineFillFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it is
        // tested again here before stock() is called.
        if (IsSkipped() || HasFatalFailure())
            return;
        stock(101, 10);
        stock(102, 10);
        dialogs.pickProduct = [this](const QString& seed) {
            seeds << seed;
            // While a test leaves picked at its default, the picker acts as if closed without a
            // choice, and byName then reports NothingChosen.
            return picked;
        };
        dialogs.addProduct = [this](const QStringList& parts, const QString& name) {
            addedParts = parts;
            addedName = name;
            return added;
        };
        dialogs.showNote = [this](const QString& text) { notes << text; };
    }

    // Two products on the grid and its entry row.
    void twoLines()
    {
        // The rows are filled through LineFill directly, bypassing the calls under test. Each fill
        // of the last row appends a new entry row, so the grid grows from 1 to 2 to 3 lines.
        LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks);
        LineFill::SelectProduct(st(), context(), s, memory, 1, 102, hooks);
        ASSERT_EQ(s.lines.size(), 3);
        // The counters restart here so that a test counts just the recomputing and colouring
        // caused by its own call, not by this preparation.
        calNets = 0;
        colours.clear();
    }

    bool byCode(int row, const QString& typed)
    {
        return ProductChoice::ValidProductCode(st(), context(), s, memory, row, typed, hooks);
    }
    ProductChoice::Result byName(int row, int key)
    {
        return ProductChoice::ShowProduct(st(), context(), s, memory, row, key, hooks, dialogs);
    }

    ProductChoice::Dialogs dialogs;
    ProductChoice::Chosen picked;
    ProductChoice::Chosen added;
    QStringList seeds, notes, addedParts;
    QString addedName;
};

TEST_P(ProductChoiceTest, ACodeInAnyCaseOrWithBlanksFindsTheProduct)
{
    for (const QString& typed : {QStringLiteral("pcm"), QStringLiteral("  Pcm ")}) {
        SCOPED_TRACE(typed.toStdString());
        // Both spellings must start from an empty entry row; without the reset the second would
        // meet the line filled by the first.
        s.lines = {EmptyLine(1)};
        colours.clear();
        EXPECT_TRUE(byCode(0, typed));
        EXPECT_EQ(s.lines.at(0).prdId(), 101);
        EXPECT_EQ(CellText(s.lines.at(0), ColName), "PARACETAMOL 500");
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.front(), std::make_pair(0, 101LL)) << "the row is coloured by the product";
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(ProductChoiceTest, AnUnknownCodeOrOneOfAnotherCompanyIsRefused)
{
    // The code OTH exists, but under the company numbered one higher than the current one, so it
    // must be refused with the same message as XYZ, which exists nowhere.
    TestProduct(st())
        .id(500)
        .newId(st().gintNewId + 1)
        .locId(1)
        .code(QStringLiteral("OTH"))
        .name(QStringLiteral("OTHER COMPANY PRODUCT"))
        .noCtrl(QStringLiteral("0"))
        .unit1(2)
        .insert();
    for (const QString& typed : {QStringLiteral("XYZ"), QStringLiteral("OTH")}) {
        SCOPED_TRACE(typed.toStdString());
        rec.clear();
        EXPECT_FALSE(byCode(0, typed));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, "There is no product with this code!");
        EXPECT_EQ(rec.boxes[0].title, "Validation message");
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        EXPECT_FALSE(s.lines.at(0).isProduct());
        EXPECT_EQ(s.lines.size(), 1);
    }
}

TEST_P(ProductChoiceTest, EmptyingTheCodeRemovesAMiddleLineButNotTheEntryRow)
{
    twoLines();
    // Row 0 of three is removed, so product 102 moves up from row 1 to row 0 and its serial is
    // rewritten from 2 to 1.
    EXPECT_TRUE(byCode(0, QString()));
    ASSERT_EQ(s.lines.size(), 2);
    EXPECT_EQ(s.lines.at(0).prdId(), 102);
    EXPECT_EQ(CellText(s.lines.at(0), ColSr), "1");
    EXPECT_EQ(calNets, 1) << "the bill is recomputed after the removal";
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0], std::make_pair(0, 102LL)) << "the row now there is coloured by its product";

    // After the removal row 1 is the last one, the entry row. Emptying its code succeeds too but
    // must keep the row, or there would be nowhere to enter the next product.
    EXPECT_TRUE(byCode(1, QString()));
    EXPECT_EQ(s.lines.size(), 2) << "the entry row stays";
    EXPECT_EQ(CellText(s.lines.at(1), ColCode), "");
    EXPECT_EQ(CellText(s.lines.at(1), ColName), "");
}

TEST_P(ProductChoiceTest, ChangingTheProductOfALineAsksFirst)
{
    twoLines();
    rec.answers = {Msg::No};
    // The question comes before the picker: answering No returns Refused with all three rows kept
    // and no seed recorded.
    EXPECT_EQ(byName(0, 'P'), ProductChoice::Result::Refused);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "If you want to change the existing selected product then \r You will have to "
                                 "reselect all products, do you want to continue?");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    EXPECT_EQ(rec.boxes[0].buttons, Msg::Yes | Msg::No);
    EXPECT_EQ(s.lines.size(), 3) << "the bill stays as it was";
    EXPECT_TRUE(seeds.isEmpty());

    rec.answers = {Msg::Yes};
    // Yes clears the whole grid before the picker opens, so closing the picker without a choice
    // does not bring the old lines back.
    EXPECT_EQ(byName(0, 'P'), ProductChoice::Result::NothingChosen);
    ASSERT_EQ(s.lines.size(), 1) << "every line is removed";
    EXPECT_FALSE(s.lines.at(0).isProduct());
    EXPECT_EQ(CellText(s.lines.at(0), ColSr), "1");
    EXPECT_EQ(calNets, 1) << "the totals follow the cleared grid";
    EXPECT_TRUE(notes.isEmpty());
}

TEST_P(ProductChoiceTest, ThePickerIsSeededByTheKey)
{
    // Key 32, the space bar, keeps the cell's text; key 8, Backspace, drops its last character, so
    // PARA gives PAR and an empty text stays empty. A letter replaces the text with its capital,
    // and key 0 gives an empty seed.
    EXPECT_EQ(ProductChoice::PickerSeed(32, QStringLiteral("PARA")), "PARA");
    EXPECT_EQ(ProductChoice::PickerSeed(8, QStringLiteral("PARA")), "PAR");
    EXPECT_EQ(ProductChoice::PickerSeed(8, QString()), "");
    EXPECT_EQ(ProductChoice::PickerSeed('p', QStringLiteral("PARA")), "P");
    EXPECT_EQ(ProductChoice::PickerSeed(0, QStringLiteral("PARA")), "");

    s.lines[0].name = QStringLiteral("AMOX");
    byName(0, 8);
    EXPECT_EQ(seeds, QStringList{QStringLiteral("AMO")});
}

TEST_P(ProductChoiceTest, AProductPickedByNameFillsTheLineAndShowsTheLastSale)
{
    picked = {101, QStringLiteral("PARACETAMOL 500"), QStringLiteral("PCM"), 2};
    EXPECT_EQ(byName(0, 'P'), ProductChoice::Result::Filled);
    EXPECT_EQ(s.lines.at(0).prdId(), 101);
    EXPECT_EQ(CellText(s.lines.at(0), ColCode), "PCM");
    EXPECT_EQ(s.lines.size(), 2);
    EXPECT_EQ(colours.front(), std::make_pair(0, 101LL));
    // No bill exists yet, so the note reports that nothing was found. Once addBill has stored one
    // for this party, the same choice on row 1 quotes its quantity, rate, number and date.
    EXPECT_EQ(notes, QStringList{QStringLiteral("Not found last sales of this product to this party.")});

    Bill b;
    b.cntId = rama;
    addBill(b);
    notes.clear();
    EXPECT_EQ(byName(1, 'P'), ProductChoice::Result::Filled);
    EXPECT_EQ(notes, QStringList{QStringLiteral(
                         "Last sales of PARACETAMOL 500 Qty: 10, Rate: 21, Doc.No.WS1, Date: 10-May-2026")});
}

TEST_P(ProductChoiceTest, ANameNotInTheMasterMayBeAdded)
{
    // An id of 0 together with a name marks a product the master does not hold, and that
    // combination leads to the offer to add it.
    picked = {0, QStringLiteral("CROCIN-500-TAB"), {}, 0};

    rec.answers = {Msg::No};
    EXPECT_EQ(byName(0, 'C'), ProductChoice::Result::Cleared);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              "The following product not found in master.\r\nCROCIN-500-TAB\r\n\r\nDo you want to add in master?");
    EXPECT_EQ(rec.boxes[0].title, "Confirmation question");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    EXPECT_EQ(rec.boxes[0].buttons, Msg::Yes | Msg::No);
    EXPECT_EQ(CellText(s.lines.at(0), ColPrdId), "");
    EXPECT_TRUE(addedName.isEmpty()) << "no quick add without a Yes";

    // Added: the quick add saves a new product with its first unit.
    TestProduct(st())
        .id(120)
        .locId(1)
        .code(QStringLiteral("CR5"))
        .name(QStringLiteral("CROCIN-500-TAB"))
        .noCtrl(QStringLiteral("0"))
        .unit1(2)
        .insert();
    added = {120, QStringLiteral("CROCIN-500-TAB"), QStringLiteral("CR5"), 0};
    rec.answers = {Msg::Yes};
    EXPECT_EQ(byName(0, 'C'), ProductChoice::Result::Filled);
    EXPECT_EQ(addedParts, (QStringList{"CROCIN", "500", "TAB"}));
    EXPECT_EQ(addedName, "CROCIN-500-TAB");
    const SalesLine& l = s.lines.at(0);
    EXPECT_EQ(l.prdId(), 120);
    EXPECT_EQ(CellText(l, ColName), "CROCIN-500-TAB");
    EXPECT_EQ(CellText(l, ColCode), "CR5");
    EXPECT_EQ(Num(l.unitId), 2) << "the new product's first unit";
    EXPECT_EQ(notes.size(), 1);
}

TEST_P(ProductChoiceTest, AfterReselectingRefusingToAddLeavesOneEmptyRow)
{
    twoLines();
    // The reselection clears the grid first; the line left is the entry row.
    picked = {0, QStringLiteral("UNKNOWN"), {}, 0};
    // The answers are used in order: Yes to reselecting all products, then No to adding UNKNOWN to
    // the master.
    rec.answers = {Msg::Yes, Msg::No};
    EXPECT_EQ(byName(0, 'U'), ProductChoice::Result::Cleared);
    EXPECT_EQ(s.lines.size(), 1);
}

TEST(ProductChoiceRules, TheQuickAddTakesTheFirstFiveParts)
{
    // The name is split at its hyphens and cut after five parts, so F and G are lost from both the
    // list and the rejoined name.
    const ProductChoice::QuickAdd q = ProductChoice::QuickAddOf(QStringLiteral("A-B-C-D-E-F-G"));
    EXPECT_EQ(q.parts, (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(q.name, "A-B-C-D-E");
    EXPECT_EQ(ProductChoice::QuickAddOf(QStringLiteral("PLAIN")).parts, QStringList{"PLAIN"});
}

TEST_P(ProductChoiceTest, TheQuickAddClosedWithoutSavingLeavesTheRowEmpty)
{
    picked = {0, QStringLiteral("NEW ITEM"), {}, 0};
    // Yes opens the quick add, but added still has its default value, so it counts as closed
    // without saving and the line stays empty.
    rec.answers = {Msg::Yes};
    EXPECT_EQ(byName(0, 'N'), ProductChoice::Result::NothingChosen);
    EXPECT_EQ(addedName, "NEW ITEM");
    EXPECT_FALSE(s.lines.at(0).isProduct());
    EXPECT_EQ(s.lines.size(), 1);
    EXPECT_TRUE(notes.isEmpty());
}

TEST_P(ProductChoiceTest, TheNoteFollowsEvenWhenNoBatchWasTaken)
{
    stock(kBatchPrd, 5);
    // The batch popup is made to return 0 with nothing available. The line is then taken off again
    // and the result is Removed, but the last-sale note is still shown.
    popup = [](QList<SalesLine>& lines, int row) {
        lines[row].available = 0;
        return 0;
    };
    picked = {kBatchPrd, QStringLiteral("CROCIN 650"), QStringLiteral("CRC"), 2};
    EXPECT_EQ(byName(0, 'C'), ProductChoice::Result::Removed);
    EXPECT_FALSE(s.lines.at(0).isProduct());
    EXPECT_EQ(notes.size(), 1);
}

INSTANTIATE_BOTH_BACKENDS(ProductChoiceTest);

}  // namespace
