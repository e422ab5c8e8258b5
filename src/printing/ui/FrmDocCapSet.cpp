/*
 * Edits four footer captions for one document kind at a time. The list carries a numeric document
 * id with each name, and that id together with the open company's id selects what CapSet reads and
 * saves. Choosing another document reloads the boxes at once, so edits not yet saved with Ok are
 * replaced.
 */
#include "printing/ui/FrmDocCapSet.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "printing/CapSet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using WindowBuild::named;

FrmDocCapSet::FrmDocCapSet(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmDocCapSet"), QStringLiteral("Set Caption for Document Footer Part"))
{
    CboDoc = named<QComboBox>(this, QStringLiteral("CboDoc"));
    ListDropDown::install(CboDoc);
    // The number beside each name becomes the item's data. Reading and saving go by it and not by
    // the list position, so the order shown here can change freely.
    const std::array<std::pair<QString, int>, 6> docs = {{{QStringLiteral("Sales Invoice"), 7},
                                                          {QStringLiteral("Sales Invoice 141"), 141},
                                                          {QStringLiteral("Purchase Voucher"), 8},
                                                          {QStringLiteral("Purchase Voucher 150"), 150},
                                                          {QStringLiteral("Purchase Return"), 12},
                                                          {QStringLiteral("Sales Return"), 11}}};
    for (const auto& [name, docId] : docs)
        CboDoc->addItem(name, docId);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Select Document"), CboDoc);
    // Captions go into text layouts as they are; an apostrophe is kept out.
    auto* noApostrophe = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), this);
    // Object names run two ahead of the index and labels one ahead: i = 0 gives TxtFld2 with
    // "Field Caption 1 :".
    for (int i = 0; i < 4; ++i) {
        TxtFld[i] = named<QLineEdit>(this, QStringLiteral("TxtFld%1").arg(i + 2));
        TxtFld[i]->setMaxLength(15);
        TxtFld[i]->setValidator(noApostrophe);
        form->addRow(QStringLiteral("Field Caption %1 :").arg(i + 1), TxtFld[i]);
    }
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    root->addLayout(form);
    addCommands({cmdOk, cmdClose});
    resize(333, 200);

    // Connected only now because the first addItem already makes entry 0 current, which would run
    // ShowCaptions before the text boxes exist. The first display therefore needs the direct call
    // below.
    connect(CboDoc, &QComboBox::currentIndexChanged, this, &FrmDocCapSet::ShowCaptions);
    connect(cmdOk, &QPushButton::clicked, this, &FrmDocCapSet::cmdOk_Click);
    ShowCaptions();
}

void FrmDocCapSet::ShowCaptions()
{
    ErrorBox::guard(QStringLiteral("ShowCaptions"), [this] {
        // The read finishes before a box is touched, so if it throws, the boxes keep their former
        // text.
        const CapSet::Captions c = CapSet::Read(*m_st.gcnSet, m_st.gintNewId, CboDoc->currentData().toInt());
        for (int i = 0; i < 4; ++i)
            TxtFld[i]->setText(c[i]);
    });
}

void FrmDocCapSet::cmdOk_Click()
{
    CapSet::Captions c;
    for (int i = 0; i < 4; ++i)
        c[i] = TxtFld[i]->text();
    // The message hangs on guard's result, so a save that failed is not announced as done.
    if (ErrorBox::guard(QStringLiteral("cmdOk_Click"),
                        [&] { CapSet::Save(*m_st.gcnSet, m_st.gintNewId, CboDoc->currentData().toInt(), c); }))
        Msg::show({QString(), QStringLiteral("Setting Saved."), Msg::Icon::Information});
}
