#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QTranslator>

#include <memory>

class QWidget;

// The program's own translator, installed for every language, English too: it
// answers from the loaded catalogue and remembers which source text each text
// it handed out came from. Windows built in code set their texts once; with
// what it remembers their texts can be redone when the language changes while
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

    // The text `shown` in the language now in use; `shown` itself when it
    // did not come from a translation.
    QString retranslated(const QString& shown) const;

private:
    struct Origin {
        QByteArray context;
        QByteArray source;
        QByteArray disambiguation;
        int n = -1;
    };

    mutable QMutex mutex; // any thread may translate
    std::unique_ptr<QTranslator> catalogue;
    mutable QHash<QString, Origin> origins;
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
