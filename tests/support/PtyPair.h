#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <termios.h>

namespace testsupport {

// A pseudo-terminal pair standing in for a serial line: the program under test
// opens portPath() (through createSerialPort), the test plays the device on the
// far end. The line end keeps the terminal's default (cooked) settings until
// the program sets it up, so a test sees exactly what the program configured.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_far >= 0; }
    // The device path of the line end, e.g. /dev/pts/7.
    QString portPath() const { return m_path; }

    // Writes all bytes on the far end within timeoutMs; false when they did not all go.
    bool writeFar(const QByteArray& bytes, int timeoutMs = 1000);
    // Reads on the far end until count bytes have come or timeoutMs has passed.
    QByteArray readFar(qsizetype count, int timeoutMs = 1000);
    // Waits at most timeoutMs for a byte to read on the far end; true when one came.
    bool waitFar(int timeoutMs);
    // Bytes written on either end that the other has not read yet.
    qsizetype bytesInFlight() const;
    // Of them, those the program wrote that the far end has not read yet.
    qsizetype bytesForFar() const;
    // Drops whatever waits on the far end.
    void discardFar();
    // Hangs up: closes the far end, so the line end reads an error.
    void closeFar();

    // The line end's terminal settings and its speed (also a non-standard one).
    termios portTermios() const;
    uint32_t portBaudRate() const;

private:
    int m_far = -1;     // master
    int m_near = -1;    // slave, held open so that the line survives the port's reopening
    QString m_path;
};

} // namespace testsupport
