#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QTranslator>

#include <memory>

class QWidget;

// The program's own translator, installed for every language, English too: it
// answers from the loaded catalogue and hands out one text per source and
// language, which every widget given it keeps as it was given. Those very
// characters name the source the widget's text came from, however many
// sources share its words ("Current" of a meter and of a log; "Калибровка"
// for "Calibrate" and "Calibration"). Windows built in code set their texts
// once; with it their texts can be redone when the language changes while
// they are open (retranslateWindow).
class TextTranslator : public QTranslator {
public:
    explicit TextTranslator(QObject* parent = nullptr);
    ~TextTranslator() override;

    // The catalogue `name` from `folder`; false, and the source texts, when it cannot be read.
    bool loadCatalogue(const QString& name, const QString& folder);
    // Back to the source texts.
    void unloadCatalogue();

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    // Never empty, so that installing it announces the language change.
    bool isEmpty() const override { return false; }

    // The text `shown` in the language now in use, from the source this
    // translator handed it out for; `shown` itself when it is no text handed
    // out here (a name, a composed text, a text of Qt's own).
    QString retranslated(const QString& shown) const;

    // No more texts than this are followed: a source made from data (a name
    // translated where it is known) cannot make the translator grow without
    // bound. Texts beyond it are handed out as the catalogue gives them.
    static constexpr qsizetype MaxFollowedTexts = 1 << 16;

private:
    struct Origin {
        QByteArray context;
        QByteArray source;
        QByteArray disambiguation;
        qsizetype length = 0; // of the text handed out: a part of its characters is another text
    };

    mutable QMutex mutex; // any thread may translate
    std::unique_ptr<QTranslator> catalogue;
    QString language; // the catalogue's name; empty for the source texts
    // The text handed out for each language and source...
    mutable QHash<QByteArray, QString> handedOut;
    // ...and the source of each, found by its characters.
    mutable QHash<const QChar*, Origin> origins;
};

// Redoes the texts of `window` and of its children (titles, labels, buttons,
// group titles, tabs, menu and tool-bar actions, tool tips, place-holders,
// list items and table headers) that came from `translator`. Texts a window
// composes itself are its own to redo on QEvent::LanguageChange.
void retranslateWindow(QWidget* window, const TextTranslator& translator);

// Marks a widget whose title or items show values of a project (names of
// tracks, tables and plots): retranslateWindow leaves them as they are,
// though one may read as a text the program translates elsewhere. The window
// redoes its own texts among them on QEvent::LanguageChange.
void keepDataTexts(QWidget* widget);
