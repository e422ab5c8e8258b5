/*
 * Shows and saves the second language's font settings. The stored row, if there is one, fills the
 * boxes when the window is built; the font dialog then replaces name, size, bold and italic
 * together, and Save writes what the boxes hold. The widgets are the only copy of the settings
 * between these steps. Save starts disabled, is enabled by a choice in the font dialog and is
 * disabled again after a successful save.
 */
#include "printing/ui/FrmFontSetOL.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/FontSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

// The font dialog is held in a replaceable member, which CmdFont_Click calls instead of naming the
// dialog itself.
FrmFontSetOL::FrmFontSetOL(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmFontSetOL"), QStringLiteral("Other Language Setting")),
      chooseFont(FontChooser::ask)
{
    txtFontUsrName = named<QLineEdit>(this, QStringLiteral("txtFontUsrName"));
    txtFontUsrName->setMaxLength(30);
    txtFontName = named<QLineEdit>(this, QStringLiteral("txtFontName"));
    txtFontName->setReadOnly(true);
    TxtFontSize = named<QLineEdit>(this, QStringLiteral("TxtFontSize"));
    TxtFontSize->setReadOnly(true);
    ChkRightToLeft = named<QCheckBox>(this, QStringLiteral("ChkRightToLeft"), QStringLiteral("Right To Left"));
    ChkBold = named<QCheckBox>(this, QStringLiteral("ChkBold"), QStringLiteral("Font Bold"));
    // Bold and italic only display the chosen font's style; disabling the boxes keeps the user
    // from setting a style apart from the dialog.
    ChkBold->setEnabled(false);
    ChkItalic = named<QCheckBox>(this, QStringLiteral("ChkItalic"), QStringLiteral("Font Italic"));
    ChkItalic->setEnabled(false);
    CmdFont = WindowBuild::button(this, QStringLiteral("Set &Font"), QStringLiteral("CmdFont"));
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("CmdClose"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Other Language Name"), txtFontUsrName);
    form->addRow(QStringLiteral("Font Name"), txtFontName);
    form->addRow(QStringLiteral("Font Size"), TxtFontSize);
    root->addLayout(form);
    root->addWidget(ChkRightToLeft);
    root->addWidget(ChkBold);
    root->addWidget(ChkItalic);
    addCommands({CmdFont, CmdSave, CmdClose});
    resize(395, 275);

    connect(CmdFont, &QPushButton::clicked, this, &FrmFontSetOL::CmdFont_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmFontSetOL::CmdSave_Click);

    // Without a stored row the boxes stay empty, a state that both click handlers allow for.
    ErrorBox::guard(QStringLiteral("Form_Load"), [this] {
        if (const std::optional<OtherLanguageFont> f = FontSet::Read(*m_st.gcnSet)) {
            txtFontUsrName->setText(f->usrName);
            txtFontName->setText(f->fontName);
            TxtFontSize->setText(QString::number(f->size));
            ChkRightToLeft->setChecked(f->rightToLeft);
            ChkBold->setChecked(f->bold);
            ChkItalic->setChecked(f->italic);
        }
    });
    CmdSave->setEnabled(false);
}

// Rebuilds a font from the boxes as the dialog's starting point, then writes the answer back to
// them. On cancel neither the boxes nor the Save button change.
void FrmFontSetOL::CmdFont_Click()
{
    QFont initial(txtFontName->text());
    // An empty box converts to 0, and Qt accepts only point sizes above 0; in that case the font
    // keeps its default size.
    if (const double size = TxtFontSize->text().toDouble(); size > 0)
        initial.setPointSizeF(size);
    initial.setBold(ChkBold->isChecked());
    initial.setItalic(ChkItalic->isChecked());
    const std::optional<QFont> f = chooseFont(initial, this);
    if (!f)
        return;
    txtFontName->setText(f->family());
    TxtFontSize->setText(QString::number(f->pointSizeF()));
    ChkBold->setChecked(f->bold());
    ChkItalic->setChecked(f->italic());
    CmdSave->setEnabled(true);
}

// Passes ok through; when it is false, first shows the text and moves the focus to the box
// concerned.
bool FrmFontSetOL::check(bool ok, QLineEdit* box, const QString& text)
{
    if (ok)
        return true;
    Msg::show({QString(), text, Msg::Icon::None});
    box->setFocus();
    return false;
}

void FrmFontSetOL::CmdSave_Click()
{
    // The || stops at the first check that fails, so one message appears at a time, in the order
    // name, font, size.
    if (!check(!txtFontUsrName->text().isEmpty(), txtFontUsrName,
               QStringLiteral("Please Enter Other Language Name.")) ||
        !check(!txtFontName->text().isEmpty(), txtFontName, QStringLiteral("Please Select Font Name.")) ||
        !check(!TxtFontSize->text().isEmpty(), TxtFontSize, QStringLiteral("Please Select Font Size.")))
        return;
    // The values are matched to the fields by position. Swapping two of the bool fields in
    // OtherLanguageFont would still compile here and store the wrong flags.
    const OtherLanguageFont f{txtFontUsrName->text(),         txtFontName->text(),  ChkRightToLeft->isChecked(),
                              TxtFontSize->text().toDouble(), ChkBold->isChecked(), ChkItalic->isChecked()};
    // After a failure Save stays enabled, so the user can try again without choosing the font
    // anew.
    if (ErrorBox::guard(QStringLiteral("CmdSave_Click"), [&] { FontSet::Save(m_st, f); }))
        CmdSave->setEnabled(false);
}
