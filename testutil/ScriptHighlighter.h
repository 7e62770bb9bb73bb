#pragma once

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

namespace testutil {

// Colours an expression script: comments from '#' to the end of the line in
// dark green italic, and the result column names as whole words in dark blue
// bold, also inside comments.
class ScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ScriptHighlighter(QTextDocument* document);

    // The names to colour; the caller rehighlights.
    void setVariables(const QStringList& names);

    const QTextCharFormat& commentFormat() const { return rules.first().format; }
    const QTextCharFormat& variableFormat() const { return variableFormat_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    void applyFormat(const QRegularExpression& pattern, const QString& text, const QTextCharFormat& format);

    QList<Rule> rules;
    QTextCharFormat variableFormat_;
    // Names come from files: a list of thousands is matched a few hundred
    // names per expression, not one expression per name and line.
    QList<QRegularExpression> variablePatterns;
};

} // namespace testutil
