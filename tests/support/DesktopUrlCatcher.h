#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace testsupport {

// Takes the URLs of one scheme that the program asks the desktop to open
// (QDesktopServices::openUrl) for the life of a test, so that no file
// manager or browser starts and the test sees what would have opened.
class DesktopUrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit DesktopUrlCatcher(QString scheme = QStringLiteral("file"));
    ~DesktopUrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QString scheme;
};

} // namespace testsupport
