// The second-language font: changed only through the font dialog, checked
// before saving, kept as the first FontSet row and put in use at once.
#include "printing/FontSet.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ui/FrmFontSetOL.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the second-language font window with the font dialog replaced by a callback, so that no
// real dialog opens. A font returned by the callback fills the read-only boxes and enables Save;
// Save then checks the fields, writes the FontSet row and copies the values into the shared
// application state. The tests follow that path from refused saves, through a first save and a
// later edit, to loading a row written directly to the table.
class FrmFontSetOLTest : public PrintingWindowTest {
protected:
    static std::optional<QFont> mangal(const QFont&, QWidget*)
    {
        QFont f(QStringLiteral("Mangal"));
        f.setPointSizeF(12.5);
        f.setItalic(true);
        return f;
    }
};

// Tests that touch no database run once.
using FrmFontSetOLOnceTest = FrmFontSetOLTest;

// Shares the fixture class through the alias, but the alias name makes it a separate suite with
// its own instantiation.
TEST_P(FrmFontSetOLOnceTest, SaveNeedsAConfirmedFontAndEachField)
{
    FrmFontSetOL w(st());
    w.show();
    // hasFocus() is true only inside the active window, so the focus checks below would fail
    // without activating it and waiting.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Other Language Setting"));
    EXPECT_FALSE(w.CmdSave->isEnabled());
    EXPECT_TRUE(w.txtFontName->isReadOnly());
    EXPECT_FALSE(w.ChkBold->isEnabled());

    // An empty optional stands for a cancelled dialog: nothing is filled in and Save stays
    // disabled.
    w.chooseFont = [](const QFont&, QWidget*) -> std::optional<QFont> { return std::nullopt; };
    w.CmdFont_Click();
    EXPECT_FALSE(w.CmdSave->isEnabled());
    EXPECT_EQ(w.txtFontName->text(), QString());

    struct Case {
        QString name, font, size, message;
        QLineEdit* FrmFontSetOL::*focus;
    };
    // Each case leaves exactly one field empty, so the message and the focused box can come from
    // that field alone.
    const QList<Case> cases = {{"", "Mangal", "12", "Please Enter Other Language Name.", &FrmFontSetOL::txtFontUsrName},
                               {"Hindi", "", "12", "Please Select Font Name.", &FrmFontSetOL::txtFontName},
                               {"Hindi", "Mangal", "", "Please Select Font Size.", &FrmFontSetOL::TxtFontSize}};
    for (const Case& c : cases) {
        rec.clear();
        w.txtFontUsrName->setText(c.name);
        w.txtFontName->setText(c.font);
        w.TxtFontSize->setText(c.size);
        // Called directly because the button is still disabled and would ignore a click.
        w.CmdSave_Click();
        ASSERT_EQ(rec.boxes.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(rec.boxes[0].text, c.message);
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::None);
        EXPECT_EQ(rec.boxes[0].title, QString());
        EXPECT_TRUE((w.*c.focus)->hasFocus()) << c.message.toStdString();
    }
    // None of the refused saves may have left a row behind.
    EXPECT_FALSE(FontSet::Read(set()));
}

TEST_P(FrmFontSetOLTest, FirstSaveAddsTheRowLaterSavesEditItAndTheFontIsUsedAtOnce)
{
    {
        // The inner block destroys this window before the next one opens, so the second window has
        // to load its values from what was saved.
        FrmFontSetOL w(st());
        w.show();
        w.chooseFont = mangal;
        w.txtFontUsrName->setText(QStringLiteral("Hindi"));
        w.ChkRightToLeft->setChecked(true);
        w.CmdFont_Click();
        EXPECT_EQ(w.txtFontName->text(), QStringLiteral("Mangal"));
        EXPECT_EQ(w.TxtFontSize->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(w.ChkItalic->isChecked());
        ASSERT_TRUE(w.CmdSave->isEnabled());
        QTest::mouseClick(w.CmdSave, Qt::LeftButton);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(w.CmdSave->isEnabled());
    }
    EXPECT_EQ(st().gstrFontName, QStringLiteral("Mangal"));
    EXPECT_EQ(st().gstrRightToLeft, QStringLiteral("1"));
    // The dialog gave 12.5, and the box showed it, but the size is put in use as the whole number
    // 12; the reopened window shows 12 as well.
    EXPECT_EQ(st().gintFontSize, 12);
    EXPECT_EQ(st().gintFontBold, 0);
    EXPECT_EQ(st().gintFontItalic, 1);

    FrmFontSetOL w(st());
    EXPECT_EQ(w.txtFontUsrName->text(), QStringLiteral("Hindi"));
    EXPECT_EQ(w.TxtFontSize->text(), QStringLiteral("12"));
    EXPECT_TRUE(w.ChkRightToLeft->isChecked());
    EXPECT_TRUE(w.ChkItalic->isChecked());
    // This font is not italic, so the edit also has to clear the flag left by the first save.
    w.chooseFont = [](const QFont&, QWidget*) -> std::optional<QFont> { return QFont(QStringLiteral("Latha"), 14); };
    w.CmdFont_Click();
    w.CmdSave_Click();
    QSqlQuery q = set().exec(QStringLiteral("Select FontId, FontName, FontSize, FontExt1, FontExt2 From FontSet"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Latha"));
    EXPECT_EQ(q.value(2).toInt(), 14);
    EXPECT_EQ(q.value(3).toString(), QString());
    EXPECT_EQ(q.value(4).toDouble(), 0);
    // A second row here would mean that the later save inserted instead of editing row 1.
    EXPECT_FALSE(q.next());
}

TEST_P(FrmFontSetOLTest, AStoredRightToLeftOtherThanOneLeavesTheBoxUnticked)
{
    set().execute(QStringLiteral("Insert into FontSet (FontId, FontUsrName, FontName, RightToLeft, FontSize, "
                                 "FontBold, FontItalic) values (4, 'Urdu', 'Nastaliq', 'Y', 16, 1, 0)"));
    // The row has FontId 4, so loading must not depend on the id being 1.
    FrmFontSetOL w(st());
    EXPECT_FALSE(w.ChkRightToLeft->isChecked());
    EXPECT_TRUE(w.ChkBold->isChecked());
    EXPECT_EQ(w.txtFontName->text(), QStringLiteral("Nastaliq"));
}

INSTANTIATE_BOTH_BACKENDS(FrmFontSetOLTest);
INSTANTIATE_ONCE(FrmFontSetOLOnceTest);

}  // namespace
