/*
 * Maps a resistivity probe kind to the static meta-object of its diagnostics window class.
 */
#include "downhole/well/ResistivityTestDlgMeta.h"

#include "downhole/well/ResCenterfireTestDlg.h"
#include "downhole/well/ResKorvetTestDlg.h"
#include "downhole/well/ResVererTestDlg.h"
#include "downhole/well/ResWprTestDlg.h"

namespace tool {

const QMetaObject* resistivityTestDlgMeta(int kind)
{
    switch (kind) {
    case 2:
        return &ResKorvetTestDlg::staticMetaObject;
    case 3:
        return &ResVererTestDlg::staticMetaObject;
    case 4:
        return &ResWprTestDlg::staticMetaObject;
    case 5:
        return &ResCenterfireTestDlg::staticMetaObject;
    // Kinds 0, 1 and any value outside 2 to 5 have no window.
    default:
        return nullptr;
    }
}

} // namespace tool
