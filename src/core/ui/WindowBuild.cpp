/*
 * Makes and wires the widgets that windows are put together from, mostly through named, which sets
 * parent and object name together. The row functions return layouts that belong to no widget yet,
 * so the caller must add them to the window's own layout. Choice, Tick and the reference
 * parameters write the new widgets back into the caller's pointers. Beyond closing a window or
 * rejecting a dialog, no button is connected here.
 */
#include "core/ui/WindowBuild.h"

#include "core/ui/DateField.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace WindowBuild {

DateField* dateField(QWidget* parent, const QString& name)
{
    auto* d = named<DateField>(parent, name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

DateField* gridDateField(QWidget* parent, const QString& name)
{
    auto* d = named<DateField>(parent, name);
    d->setAllowEmpty(true);
    d->setCheckOnLeave(false);
    return d;
}

QComboBox* listField(QWidget* parent, const QString& name, bool editable)
{
    auto* c = named<QComboBox>(parent, name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = named<QPushButton>(parent, name, caption);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a field
    // would press one.
    b->setAutoDefault(false);
    return b;
}

QPushButton* closeButton(QWidget* window, const QString& caption, const QString& name)
{
    QPushButton* b = button(window, caption, name);
    // Going through close() runs the window's closeEvent and honours WA_DeleteOnClose.
    QObject::connect(b, &QPushButton::clicked, window, &QWidget::close);
    return b;
}

QGroupBox* choiceFrame(QWidget* parent, const QString& name, const QString& title,
                       std::initializer_list<Choice> choices, Qt::Orientation along)
{
    auto* frame = named<QGroupBox>(parent, name, title);
    QBoxLayout* options =
        along == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(frame)) : new QVBoxLayout(frame);
    for (const Choice& c : choices) {
        // The Choice is const, but its option refers to the caller's pointer, which is filled
        // here.
        c.option = named<QRadioButton>(frame, c.name, c.caption);
        options->addWidget(c.option);
    }
    return frame;
}

// perLine must be at least 1, since positions and the result are divided by it.
int checkGrid(QGridLayout* grid, QWidget* parent, std::initializer_list<Tick> ticks, int perLine, Qt::Orientation fill)
{
    int n = 0;
    for (const Tick& t : ticks) {
        t.box = named<QCheckBox>(parent, t.name, t.caption);
        // With perLine 3, the sixth box (n = 5) goes to row 1, column 2; filling down, to row 2,
        // column 1.
        if (fill == Qt::Horizontal)
            grid->addWidget(t.box, n / perLine, n % perLine);
        else
            grid->addWidget(t.box, n % perLine, n / perLine);
        ++n;
    }
    // Rounds up, so a part-filled line counts: 7 boxes at 3 a line give (7 + 2) / 3 = 3, and no
    // boxes give 0.
    return (n + perLine - 1) / perLine;
}

namespace {
// Watches the field and passes its showing and hiding on to the caption. As a child of the
// caption, it goes when the caption goes.
class FollowVisibility : public QObject {
public:
    FollowVisibility(QWidget* field, QLabel* caption) : QObject(caption), m_caption(caption)
    {
        field->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The ToParent events tell of the field itself being shown or hidden. Plain Show and Hide
        // also come when the whole window does, and would hide the caption on its own account
        // then.
        if (e->type() == QEvent::ShowToParent)
            m_caption->show();
        else if (e->type() == QEvent::HideToParent)
            m_caption->hide();
        return false;
    }

private:
    QLabel* m_caption;
};
}  // namespace

// The field should already have its parent, which the caption takes over, and be hidden only after
// this call, as the filter sees just the changes that follow.
QLabel* captionFor(QWidget* field, const QString& text)
{
    auto* l = new QLabel(text, field->parentWidget());
    l->setBuddy(field);
    new FollowVisibility(field, l);
    return l;
}

void widenToHeadings(QTableView* view)
{
    QHeaderView* h = view->horizontalHeader();
    if (!view->model())
        return;
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4;
    for (int c = 0; c < h->count(); ++c) {
        // Hidden columns, and those set to a pixel or less, keep their size.
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 1)
            continue;
        int need = 0;
        // A heading may have several lines; the widest one decides.
        for (const QString& line : view->model()->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            need = qMax(need, h->fontMetrics().horizontalAdvance(line) + margin);
        if (h->sectionSize(c) < need)
            h->resizeSection(c, need);
    }
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch ahead of the buttons takes the spare width and so keeps them at the right.
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

// Only Close is connected; what Ok does is up to the caller.
QHBoxLayout* okCloseRow(QWidget* window, QPushButton*& ok, QPushButton*& close)
{
    ok = button(window, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    close = closeButton(window, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    return buttonRow({ok, close});
}

QHBoxLayout* footRow(std::initializer_list<QWidget*> left, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch();
    row->addLayout(buttonRow(buttons));
    return row;
}

OkCancel okCancelButtons(QWidget* parent)
{
    return {button(parent, QStringLiteral("&Ok"), QStringLiteral("cmdOk")),
            button(parent, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"))};
}

// Only Cancel is connected: the caller must connect ok, or clicking it does not accept the dialog.
OkCancel okCancelBox(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    const OkCancel b{box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole),
                     box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)};
    b.ok->setObjectName(QStringLiteral("cmdOk"));
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    b.cancel->setProperty("dropsEntry", true);
    b.ok->setDefault(true);
    // Added at the end of the layout, so call this once the fields are in. In a dialog without a
    // layout the box is only a child, and the caller has to place it.
    if (dialog->layout())
        dialog->layout()->addWidget(box);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

void okCancelBox(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    const OkCancel b = okCancelBox(dialog);
    ok = b.ok;
    cancel = b.cancel;
}

}  // namespace WindowBuild
