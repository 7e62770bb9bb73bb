#pragma once

#include <QMessageBox>

// The suite's message boxes, as QMessageBox's static functions show them.
// Those build the box on the stack as a child of the window that asks, which
// a window deleted while it waits frees a second time: these make it with new
// and run it as every modal dialog runs (base/ModalWaits.h). Each answers the
// button chosen, or QMessageBox::NoButton when the window that asked went
// meanwhile, which no caller asks for: a caller ends its step there, touching
// nothing of its window.

QMessageBox::StandardButton askMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// As QMessageBox::question, warning, information and critical.
QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showWarning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showInformation(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton showCritical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The answer of `box`, made with new as a child of its window: the button
// chosen, NoButton once it went with its window.
QMessageBox::StandardButton runMessageBox(QMessageBox* box);
