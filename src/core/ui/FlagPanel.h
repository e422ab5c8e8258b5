// The controls of a list of option flags, one frame per group: a check box
// or a drop-down per flag, each named after its flag.
#pragma once

#include "core/Preferences.h"
#include "core/ui/WidgetsFwd.h"

#include <QHash>
#include <QWidget>

class FlagPanel : public QWidget {
    Q_OBJECT
public:
    FlagPanel(const QList<Preferences::Flag>& flags, int columns, QWidget* parent = nullptr);

    // Shows the values the stored strings hold (by flag: which → string).
    void load(const QHash<int, QString>& strings);
    // The chosen value of every flag, by flag name.
    QHash<QString, QString> values() const;
    QWidget* control(const QString& flagName) const { return m_controls.value(flagName); }

Q_SIGNALS:
    void changed();

private:
    QList<Preferences::Flag> m_flags;
    QHash<QString, QWidget*> m_controls;
};
