/*
 * Colours one text block at a time. The comment rule is applied first, then the name patterns, so
 * a name inside a comment keeps the variable format, because the later setFormat wins.
 * setVariables replaces the name patterns, dropping empty and repeated names and packing them up
 * to namesPerPattern per expression. The caller then rehighlights to see the change.
 */
#include "testutil/ScriptHighlighter.h"

#include <QFont>
#include <QSet>

#include <utility>

namespace testutil {

namespace {

// For example, 450 names give three expressions, holding 200, 200 and 50 names.
constexpr qsizetype namesPerPattern = 200;

QTextCharFormat makeFormat(Qt::GlobalColor color, bool italic, QFont::Weight weight)
{
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontItalic(italic);
    format.setFontWeight(weight);
    return format;
}

// Whole-word matches of any of the names; each name is literal text, so "a.b"
// never matches "axb" and no name can make the expression costly.
QRegularExpression wordsPattern(const QStringList& names)
{
    QStringList escaped;
    escaped.reserve(names.size());
    for (const QString& name : names)
        escaped.append(QRegularExpression::escape(name));
    // With Unicode properties, \b also treats non-ASCII letters as word characters, so a name like
    // "Maß" gets its word boundaries.
    return QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(escaped.join(u'|')),
                              QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
    , variableFormat_(makeFormat(Qt::darkBlue, false, QFont::Bold))
{
    // This rule must stay first in rules, because commentFormat returns rules.first().format. A
    // block holds no newline, so the match runs to the block's end.
    rules.append({QRegularExpression(QStringLiteral("#[^\n]*")), makeFormat(Qt::darkGreen, true, QFont::Normal)});
}

// The old patterns are cleared first, so names missing from the new list lose their colour at the
// next rehighlight. Empty names are skipped, and repeated names keep their first place.
void ScriptHighlighter::setVariables(const QStringList& names)
{
    variablePatterns.clear();
    QStringList words;
    QSet<QString> seen;
    for (const QString& name : names)
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            words.append(name);
        }
    for (qsizetype first = 0; first < words.size(); first += namesPerPattern)
        variablePatterns.append(wordsPattern(words.mid(first, namesPerPattern)));
}

// Order matters here: formats set later override earlier ones on the same characters.
void ScriptHighlighter::highlightBlock(const QString& text)
{
    for (const Rule& rule : std::as_const(rules))
        applyFormat(rule.pattern, text, rule.format);
    for (const QRegularExpression& pattern : std::as_const(variablePatterns))
        applyFormat(pattern, text, variableFormat_);
}

void ScriptHighlighter::applyFormat(const QRegularExpression& pattern, const QString& text,
                                    const QTextCharFormat& format)
{
    // Each match of the pattern in the block gets the format over its own span.
    for (QRegularExpressionMatchIterator matches = pattern.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
    }
}

} // namespace testutil
