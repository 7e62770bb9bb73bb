/*
 * Translates the English variable descriptions for display. A description is first translated as a
 * whole. If that leaves it unchanged, it is matched against the composed description patterns, and
 * the text that filled %1 is matched in turn against the channel patterns, so both levels are
 * translated before being substituted. Text that matches nothing is returned as it stands.
 */
#include "downhole/VarDescription.h"

#include <QCoreApplication>

#include <array>

namespace {

constexpr const char* Context = "VarCatalog";

// The first pattern whose prefix and suffix both fit wins, so the order here decides between
// overlapping patterns.
constexpr std::array Descriptions{vardesc::ResistivityPhase, vardesc::ResistivityAttenuation, vardesc::Attenuation,
                                  vardesc::PhaseDifference};
// A channel text of a description may be composed too: "400KHz Short".
constexpr std::array Channels{vardesc::ShortSpacing, vardesc::LongSpacing};

// The part of the text that stands for the pattern's %1, or a null string.
QString filling(const QString& text, const char* pattern)
{
    const QString english = QString::fromLatin1(pattern);
    // For the pattern "Attenuation %1" and the text "Attenuation 400KHz Short", this gives "400KHz
    // Short". The size test needs at least one character for %1, so "Attenuation " alone gives a
    // null string.
    const qsizetype at = english.indexOf(QLatin1String("%1"));
    const QStringView before = QStringView(english).left(at);
    const QStringView after = QStringView(english).mid(at + 2);
    if (text.size() <= before.size() + after.size() || !text.startsWith(before) || !text.endsWith(after))
        return {};
    return text.mid(before.size(), text.size() - before.size() - after.size());
}

QString translatedChannel(const QString& channel)
{
    for (const char* pattern : Channels) {
        // The channel "400KHz Short" fills "%1 Short" with "400KHz", which is put as it stands
        // into the translated pattern.
        if (const QString text = filling(channel, pattern); !text.isNull())
            return QCoreApplication::translate(Context, pattern).arg(text);
    }
    return channel;
}

} // namespace

namespace vardesc {

std::string composed(const char* pattern, std::string_view text)
{
    std::string made(pattern);
    const size_t at = made.find("%1");
    // Only the first %1 is replaced; a pattern without one is returned unchanged.
    return at == std::string::npos ? made : made.replace(at, 2, text);
}

} // namespace vardesc

QString translatedVarDescription(const QString& description)
{
    if (description.isEmpty())
        return description;
    const QByteArray source = description.toUtf8();
    const QString whole = QCoreApplication::translate(Context, source.constData());
    // translate gives back the source when it has no translation, so a difference means the whole
    // text was found. A translation identical to the English falls through to the patterns.
    if (whole != description)
        return whole;
    for (const char* pattern : Descriptions) {
        if (const QString channel = filling(description, pattern); !channel.isNull())
            return QCoreApplication::translate(Context, pattern).arg(translatedChannel(channel));
    }
    return description;
}

QString translatedVarDescription(std::string_view description)
{
    // Catalogue text is held as Latin-1 bytes, so it is read that way here.
    return translatedVarDescription(QString::fromLatin1(description.data(), qsizetype(description.size())));
}
