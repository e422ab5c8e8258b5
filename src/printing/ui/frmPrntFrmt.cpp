/*
 * Assigns a graphics format, a text format and a report heading to each document in a list.
 * Selecting a document loads its available formats and saved choices, and picking a graphics
 * format then fills in that format's description, file and heading. Save collects the choices into
 * one FormatChoice for the selected document. The formats travel as ids in the item data of the
 * combo boxes, with 0 meaning none, and m_docId ties the graphics lookup to the document loaded
 * last.
 */
#include "printing/ui/frmPrntFrmt.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/PrintFormatSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFormatLabel = QStringLiteral("Document Print Format Definition");

void fillFormats(QComboBox* cbo, const QList<PrintFormatSettings::FormatEntry>& entries)
{
    cbo->clear();
    for (const PrintFormatSettings::FormatEntry& e : entries)
        cbo->addItem(e.userName, e.frmtListId);
    // Adding to an empty combo box selects the first item, so the selection is taken back for the
    // caller to restore the saved one.
    cbo->setCurrentIndex(-1);
}

// The entry the box's text names exactly; typed text that names none is no
// selection.
int selectedFormatId(const QComboBox* cbo)
{
    // Goes by the text because typing in an editable box does not move its current index, which
    // could still point at the format picked before.
    const int i = cbo->findText(cbo->currentText(), Qt::MatchExactly);
    return i >= 0 ? cbo->itemData(i).toInt() : 0;
}

}  // namespace

frmPrntFrmt::frmPrntFrmt(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmPrntFrmt"), QStringLiteral("Document Print Format Definition"),
                 OnClose::Keep)
{
    using WindowBuild::named;
    auto* lay = new QHBoxLayout;
    root->addLayout(lay);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Document Name"), this));
    lstPrnt = named<QListWidget>(this, QStringLiteral("lstPrnt"));
    left->addWidget(lstPrnt);
    lay->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    cboPrnt = named<QComboBox>(this, QStringLiteral("cboPrnt"));
    cboPrnt->setEditable(true);
    // Without this, pressing Enter on typed text would add it to the list as an item that has no
    // format id.
    cboPrnt->setInsertPolicy(QComboBox::NoInsert);
    txtPrnt = named<QLineEdit>(this, QStringLiteral("txtPrnt"));
    txtPrnt->setReadOnly(true);
    lblFile = named<QLabel>(this, QStringLiteral("lblFile"));
    txtNewName = named<QLineEdit>(this, QStringLiteral("txtNewName"));
    cboText = named<QComboBox>(this, QStringLiteral("cboText"));
    form->addRow(QStringLiteral("Graphics Print Format"), cboPrnt);
    form->addRow(QStringLiteral("Print Format Description"), txtPrnt);
    form->addRow(QStringLiteral("File:"), lblFile);
    form->addRow(QStringLiteral("New Name"), txtNewName);
    form->addRow(QStringLiteral("Text Print Format"), cboText);
    right->addLayout(form);
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    right->addLayout(WindowBuild::buttonRow({CmdSave, cmdClose}));
    right->addStretch(1);
    lay->addLayout(right, 1);

    // Connected before the list is filled, so that selecting row 0 at the end of the constructor
    // loads the first document.
    connect(lstPrnt, &QListWidget::currentRowChanged, this, [this] { lstPrnt_Click(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex. Refilling
    // the box therefore does not trigger a lookup, and lstPrnt_Click makes that call itself.
    connect(cboPrnt, &QComboBox::activated, this, [this] { cboPrnt_Click(); });
    // The filter lets the window notice when the box loses focus, which is when a typed format
    // name is taken over.
    cboPrnt->installEventFilter(this);
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    resize(553, 318);

    QStringList names;
    // On a failed read or an empty result the window stays open with an empty list, and Save then
    // asks for a selection.
    if (!ErrorBox::guard(kFormatLabel, [&] { names = PrintFormatSettings::DocumentNames(m_st); }))
        return;
    if (names.isEmpty()) {
        Msg::show({QStringLiteral("Print Format"), QStringLiteral("Sorry no records"), Msg::Icon::Information});
        return;
    }
    lstPrnt->addItems(names);
    lstPrnt->setCurrentRow(0);
}

bool frmPrntFrmt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboPrnt && event->type() == QEvent::FocusOut)
        cboPrnt_Validate();
    // The event is passed on, not consumed, so the combo box still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void frmPrntFrmt::lstPrnt_Click()
{
    // The row change is also signalled when no row is current, and the item text is needed below.
    if (!lstPrnt->currentItem())
        return;
    PrintFormatSettings::DocumentFormats d;
    if (!ErrorBox::guard(kFormatLabel,
                         [&] { d = PrintFormatSettings::LoadDocument(m_st, lstPrnt->currentItem()->text()); }))
        return;
    if (!d.found) {
        Msg::info(QStringLiteral("NO records"));
        return;
    }
    // Has to be set before cboPrnt_Click runs below, because that method looks the format up under
    // this document id.
    m_docId = d.docId;
    fillFormats(cboPrnt, d.graphics);
    txtPrnt->clear();
    txtNewName->clear();
    lblFile->clear();
    fillFormats(cboText, d.text);
    // Without a saved id, or with one that is no longer among the formats, the result is -1 and
    // the box stays unselected.
    const int g = d.savedGraphicsId > 0 ? cboPrnt->findData(d.savedGraphicsId) : -1;
    cboPrnt->setCurrentIndex(g);
    if (g >= 0)
        cboPrnt_Click();
    // Remembers the format as loaded. With 0, no format applies, so description and heading are
    // blanked.
    m_rememberedGraphicsId = selectedFormatId(cboPrnt);
    if (m_rememberedGraphicsId == 0) {
        txtNewName->clear();
        txtPrnt->clear();
    }
    // The text format is restored by name, unlike the graphics format, and a name not in the list
    // gives no selection.
    cboText->setCurrentIndex(d.savedTextName.isEmpty() ? -1 : cboText->findText(d.savedTextName));
    // Comes last because cboPrnt_Click writes the format's own file name into the same label. On
    // loading, the file saved for the document takes precedence.
    lblFile->setText(d.savedFileName);
}

void frmPrntFrmt::cboPrnt_Click()
{
    // Typed text that matches no format gives id 0 here.
    const int id = selectedFormatId(cboPrnt);
    PrintFormatSettings::GraphicsDetail g;
    if (!ErrorBox::guard(kFormatLabel, [&] { g = PrintFormatSettings::LoadGraphics(m_st, m_docId, id); }))
        return;
    // Just the description is cleared, and the file and heading stay as they were.
    if (!g.found) {
        txtPrnt->clear();
        return;
    }
    txtPrnt->setText(g.description);
    lblFile->setText(g.fileName);
    txtNewName->setText(g.heading);
}

void frmPrntFrmt::cboPrnt_Validate() { m_rememberedGraphicsId = selectedFormatId(cboPrnt); }

bool frmPrntFrmt::CmdSave_Click()
{
    if (!lstPrnt->currentItem()) {
        Msg::info(QStringLiteral("Select one item form list "));
        return false;
    }
    // Save can run while the combo box still has the focus, for instance through Alt+S, so no
    // FocusOut has updated the remembered id yet.
    cboPrnt_Validate();
    PrintFormatSettings::FormatChoice c;
    c.documentName = lstPrnt->currentItem()->text();
    c.graphicsText = cboPrnt->currentText();
    c.graphicsId = selectedFormatId(cboPrnt);
    c.rememberedGraphicsId = m_rememberedGraphicsId;
    // This box is not editable, so its index can be relied on, and 0 again stands for no format.
    c.textId = cboText->currentIndex() >= 0 ? cboText->currentData().toInt() : 0;
    c.heading = txtNewName->text();
    bool saved = false;
    if (!ErrorBox::guard(kFormatLabel, [&] { saved = PrintFormatSettings::SaveChoice(m_st, c); }))
        return false;
    // The call can finish without an error and still save nothing. That is reported separately
    // from a database failure, which the guard has already shown.
    if (!saved) {
        Msg::info(QStringLiteral("NO records"));
        return false;
    }
    Msg::info(QStringLiteral("Record saved"));
    return true;
}
