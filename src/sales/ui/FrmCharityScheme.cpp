#include "sales/ui/FrmCharityScheme.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"
#include "trade/BatchLines.h"
#include "sales/CharitySettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// label, description and number run together, as the scheme's boxes show them.
template <class F>
void guarded(const QString& label, F&& f)
{
    ErrorBox::guardWith(std::forward<F>(f), [&label](const DbError& e) {
        Msg::show({QStringLiteral("Inforation Message"), label + e.description() + QString::number(e.number()),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    });
}

}  // namespace

FrmCharityScheme::FrmCharityScheme(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    using WindowBuild::named;
    setObjectName(QStringLiteral("FrmCharityScheme"));
    setWindowTitle(QStringLiteral("Charity Scheme"));
    ChkdiscReq = named<QCheckBox>(this, QStringLiteral("ChkdiscReq"), QStringLiteral("Charity Discount Required"));
    txtCardHolder = named<QLineEdit>(this, QStringLiteral("txtCardHolder"));
    txtCardOther = named<QLineEdit>(this, QStringLiteral("txtCardOther"));
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));

    auto* grid = new QGridLayout;
    grid->addWidget(ChkdiscReq, 0, 0, 1, 2);
    const auto row = [&](int r, const QString& caption, QLineEdit* box) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(box);
        grid->addWidget(l, r, 0);
        grid->addWidget(box, r, 1);
    };
    row(1, QStringLiteral("Service Charger for Card Holder"), txtCardHolder);
    row(2, QStringLiteral("Service Charger for Other"), txtCardOther);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(WindowBuild::buttonRow({cmdOk}));
    resize(320, 200);

    connect(cmdOk, &QPushButton::clicked, this, &FrmCharityScheme::cmdOk_Click);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_Escape), cmdOk);
    DispData();
}

void FrmCharityScheme::DispData()
{
    guarded(QStringLiteral("(DispData)"), [&] {
        const std::optional<CharitySettings::Charity> c = CharitySettings::Load(*m_st.gcnSet);
        if (!c)
            return;
        ChkdiscReq->setChecked(c->discReq);
        txtCardHolder->setText(BatchLines::Plain(c->serChargeCard));
        txtCardOther->setText(BatchLines::Plain(c->serChargeOth));
    });
}

void FrmCharityScheme::cmdOk_Click()
{
    guarded(QStringLiteral("(cmdOk click)"), [&] {
        CharitySettings::Save(*m_st.gcnSet, {ChkdiscReq->isChecked(), LibFun01::Val(txtCardHolder->text()),
                                             LibFun01::Val(txtCardOther->text())});
    });
    close();
}
