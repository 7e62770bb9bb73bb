#pragma once

#include <QString>

#include <string>
#include <string_view>

// The catalogue keeps its descriptions in English, as LAS files and project
// files store them; they are translated (context "VarCatalog") only where an
// operator reads them.

namespace vardesc {

// Descriptions made of a pattern and a channel text ("2.3m 0.88MHz").
inline constexpr const char* ResistivityPhase = QT_TRANSLATE_NOOP("VarCatalog", "Resistivity reading %1 (phase)");
inline constexpr const char* ResistivityAttenuation =
    QT_TRANSLATE_NOOP("VarCatalog", "Resistivity reading %1 (attenuation)");
inline constexpr const char* Attenuation = QT_TRANSLATE_NOOP("VarCatalog", "Attenuation %1");
inline constexpr const char* PhaseDifference = QT_TRANSLATE_NOOP("VarCatalog", "Phase Difference %1");
inline constexpr const char* ShortSpacing = QT_TRANSLATE_NOOP("VarCatalog", "%1 Short");
inline constexpr const char* LongSpacing = QT_TRANSLATE_NOOP("VarCatalog", "%1 Long");

// The pattern with its %1 replaced by the text, in English.
std::string composed(const char* pattern, std::string_view text);

} // namespace vardesc

// The description in the language in use: a text of the catalogue, or one
// composed from its patterns, is translated; any other (one the operator
// wrote) is shown as it stands.
QString translatedVarDescription(const QString& description);
QString translatedVarDescription(std::string_view description);
