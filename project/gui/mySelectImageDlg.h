#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// "Service Company Logo": shows a picture and lets the operator browse for
// another one or remove it (Restore Defaults).
class mySelectImageDlg : public QDialog {
    Q_OBJECT
public:
    mySelectImageDlg(QWidget* parent, const QPixmap& picture);
    ~mySelectImageDlg() override;

    QPixmap picture() const { return m_picture; }

private:
    void browse();
    void showPicture();

    QPixmap m_picture;
    QLabel* m_view = nullptr;
};
