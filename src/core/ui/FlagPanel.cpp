/*
 * Builds one control per flag, boxed by group, and translates between stored strings and what the
 * controls show. The constructor files each control in m_controls under its flag's name; load and
 * values look it up there and tell from its type whether to handle a check box or a list. Since
 * values reads the controls themselves, its result includes edits made after the last load.
 */
#include "core/ui/FlagPanel.h"

#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

FlagPanel::FlagPanel(const QList<Preferences::Flag>& flags, int columns, QWidget* parent)
    : QWidget(parent), m_flags(flags)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    QStringList groups;
    // Groups keep the order in which they first appear, so the flags of one group need not stand
    // together in the list.
    for (const Preferences::Flag& f : flags)
        if (!groups.contains(f.group))
            groups << f.group;
    int n = 0;
    for (const QString& g : groups) {
        auto* box = WindowBuild::named<QGroupBox>(this, QStringLiteral("fra") + QString(g).remove(QLatin1Char(' ')), g);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (const Preferences::Flag& f : flags) {
            if (f.group != g)
                continue;
            if (f.check) {
                auto* chk = WindowBuild::named<QCheckBox>(box, f.name, f.caption);
                form->addRow(chk);
                connect(chk, &QCheckBox::toggled, this, &FlagPanel::changed);
                m_controls.insert(f.name, chk);
            } else {
                auto* cbo = WindowBuild::named<QComboBox>(box, f.name);
                for (const Preferences::Choice& c : f.choices)
                    cbo->addItem(c.caption, c.value);
                form->addRow(f.caption + QStringLiteral(" :"), cbo);
                connect(cbo, &QComboBox::currentIndexChanged, this, &FlagPanel::changed);
                m_controls.insert(f.name, cbo);
            }
        }
        // Boxes fill row by row: with two columns, the third one (n = 2) lands in row 1, column 0.
        // The column count must not be zero.
        grid->addWidget(box, n / columns, n % columns, Qt::AlignTop);
        ++n;
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
}

void FlagPanel::load(const QHash<int, QString>& strings)
{
    // Blocking the panel keeps changed quiet while stored values are filled in; the blockers on
    // the controls silence their own signals too.
    const QSignalBlocker block(this);
    for (const Preferences::Flag& f : m_flags) {
        const QString v = Preferences::ValueOf(f, strings.value(f.which));
        if (auto* chk = qobject_cast<QCheckBox*>(m_controls.value(f.name))) {
            const QSignalBlocker b(chk);
            // For a check flag choices[1] means checked and choices[0] unchecked, so it needs both
            // entries.
            chk->setChecked(v == f.choices[1].value);
        } else if (auto* cbo = qobject_cast<QComboBox*>(m_controls.value(f.name))) {
            const QSignalBlocker b(cbo);
            // findData gives -1 for a value that is not among the choices; the first entry is then
            // selected, and values reports that one.
            cbo->setCurrentIndex(std::max(0, cbo->findData(v)));
        }
    }
}

QHash<QString, QString> FlagPanel::values() const
{
    QHash<QString, QString> out;
    for (const Preferences::Flag& f : m_flags) {
        if (auto* chk = qobject_cast<QCheckBox*>(m_controls.value(f.name)))
            out.insert(f.name, chk->isChecked() ? f.choices[1].value : f.choices[0].value);
        else if (auto* cbo = qobject_cast<QComboBox*>(m_controls.value(f.name)))
            out.insert(f.name, cbo->currentData().toString());
    }
    return out;
}
