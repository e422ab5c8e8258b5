/*
 * Edits the text print margins of one document kind at a time. Choosing a document clears the
 * boxes and loads its stored margins, and Save writes the boxes back under the same document id.
 * The id travels as the item data of the document list, so captions can change without touching
 * what is stored. Database work runs inside ErrorBox::guard, whose false result makes the calling
 * method stop.
 */
#include "printing/ui/frmPrnFrmt.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/PrintFormatSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kMarginLabel = QStringLiteral("Document Print Margin Setting");
}

frmPrnFrmt::frmPrnFrmt(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmPrnFrmt"), QStringLiteral("Document Print Margin Setting"),
                 OnClose::Keep)
{
    using WindowBuild::named;
    auto* form = new QFormLayout;
    cmbDocName = named<QComboBox>(this, QStringLiteral("cmbDocName"));
    // This built-in list is the fallback. It is replaced when both connections exist and the read
    // succeeds, and a failed read leaves it in place because the assignment never happens.
    QList<PrintFormatSettings::MarginDocument> docs = PrintFormatSettings::MarginDocuments();
    if (m_st.gcnFrmt && m_st.gcnDatSet)
        ErrorBox::guard(kMarginLabel,
                        [&] { docs = PrintFormatSettings::MarginDocuments(*m_st.gcnFrmt, *m_st.gcnDatSet); });
    for (const PrintFormatSettings::MarginDocument& d : docs)
        cmbDocName->addItem(d.caption, d.docId);
    // A combo box selects its first item when items are added to an empty list. Resetting to -1
    // makes the user choose, and since the signal is connected further down, no margins are loaded
    // during construction.
    cmbDocName->setCurrentIndex(-1);
    txtFrmtName = named<QLineEdit>(this, QStringLiteral("txtFrmtName"));
    txtFrmtName->setMaxLength(10);
    txtTop = named<QLineEdit>(this, QStringLiteral("txtTop"));
    txtBottom = named<QLineEdit>(this, QStringLiteral("txtBottom"));
    // Margins are whole numbers of lines.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The pattern also accepts an empty box, which Save turns into 0.
    txtTop->setValidator(new QRegularExpressionValidator(digits, txtTop));
    txtBottom->setValidator(new QRegularExpressionValidator(digits, txtBottom));
    form->addRow(QStringLiteral("Document :"), cmbDocName);
    form->addRow(QStringLiteral("Format Name :"), txtFrmtName);
    form->addRow(QStringLiteral("Top Margin :"), txtTop);
    form->addRow(QStringLiteral("Bottom Margin :"), txtBottom);
    root->addLayout(form);
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    addCommands({CmdSave, cmdClose});
    root->addStretch(1);
    // Nothing to save before a document is chosen.
    CmdSave->setEnabled(false);
    connect(cmbDocName, &QComboBox::currentIndexChanged, this, [this] { cmbDocName_Validate(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    resize(320, 204);
}

void frmPrnFrmt::cmbDocName_Validate()
{
    // Cleared before the read, so that a failed read or a document without margins does not show
    // the values of the document chosen before.
    txtFrmtName->clear();
    txtTop->clear();
    txtBottom->clear();
    if (cmbDocName->currentIndex() < 0) {
        CmdSave->setEnabled(false);
        return;
    }
    PrintFormatSettings::Margins m;
    if (!ErrorBox::guard(kMarginLabel, [&] {
            m = PrintFormatSettings::ReadMargins(*m_st.gcnFrmt, cmbDocName->currentData().toInt());
        }))
        return;
    // A document without stored margins leaves the boxes empty but still enables Save, which is
    // how its first margins get entered.
    if (m.found) {
        txtFrmtName->setText(m.frmtName);
        txtTop->setText(QString::number(m.top));
        txtBottom->setText(QString::number(m.bottom));
    }
    CmdSave->setEnabled(true);
}

bool frmPrnFrmt::CmdSave_Click()
{
    // Guards direct calls as well as clicks, because currentData has no document id without a
    // selection.
    if (cmbDocName->currentIndex() < 0)
        return false;
    if (txtFrmtName->text().isEmpty()) {
        Msg::show({QStringLiteral("validation Message"), QStringLiteral("Enter format name."), Msg::Icon::Information});
        txtFrmtName->setFocus();
        return false;
    }
    if (!ErrorBox::guard(kMarginLabel, [&] {
            // An empty margin box converts to 0, so "6" and an empty box are saved as 6 and 0.
            PrintFormatSettings::SaveMargins(*m_st.gcnFrmt, cmbDocName->currentData().toInt(), txtFrmtName->text(),
                                             txtTop->text().toInt(), txtBottom->text().toInt());
        }))
        return false;
    Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Print Format Setting for selected doument saved."),
               Msg::Icon::Information});
    // Focus returns to the list, ready for the next document, and the saved values stay in the
    // boxes.
    cmbDocName->setFocus();
    return true;
}
