#pragma once

#include "comm/QMixValue.h"

#include <QObject>
#include <QString>

class MwdToolConfigDlg;
class QWidget;
class myButtonLineEdit;

// Helpers of the MWD configuration editor; a class for its translation context.
class MwdToolConfigHelpers : public QObject {
    Q_OBJECT
public:
    // Checks a sequence line edit's text and shows its timing summary (or the
    // parser's error) as its tool tip, its button's icon and its background,
    // timed with the pulse width of the editor's selected mode.
    static void updateSequenceInfo(MwdToolConfigDlg* editor, myButtonLineEdit* edit);

    // The configuration as a table; beside a tool's configuration only the
    // entries that differ are listed. Runs modally.
    static void showVariablesTable(QWidget* parent, const QMixValueMap& configuration,
                                   const QMixValueMap* toolConfiguration = nullptr);

    // The operator's description of a configuration key in the language of the
    // texts; empty when the key is unknown.
    static QString parameterDescription(std::string_view key);

    // The summary text (rich text) of a sequence at a slot length in seconds.
    static QString sequenceSummary(const QString& key, const QByteArray& text, double slotSeconds, bool* valid = nullptr);
};

// Whole minutes and seconds, at least two digits each: 01:24 for 83.5 s.
QString formatMinutesSeconds(double seconds);
