#pragma once

#include <QString>
#include <QStringList>

// What the operator reads of failing saves of project rows: a cause once, when
// it first occurs, and how often it came again once it ends (another cause, or
// a save that succeeds), instead of a line per failed save.
class SaveFailureDigest {
public:
    // The lines to show for a failed save with this reason (none for a repeat). Where
    // no save can go through while the file is open (it takes no writes), the rows
    // are said to be kept only until the project closes, not saved again.
    enum class Later { SavedAgain, KeptUntilClosed };
    QStringList failed(const QString& reason, Later later = Later::SavedAgain);
    // The lines to show for a save that succeeded (none unless failures came before).
    QStringList saved();
    // A failure was shown and no save has been said to succeed since.
    bool failing() const { return !m_reason.isNull(); }

private:
    // The count of the cause that ends, when it came more than once.
    QStringList endRun();

    QString m_reason;
    int m_repeats = 0;
};
