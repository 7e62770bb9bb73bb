/*
 * Retitles each combo item whose data matches a listed track id with that track's current name,
 * then remeasures the box.
 */
#include "wellpath/gui/TrackChoices.h"

#include "base/WidgetHelpers.h"
#include "project/MwdSurveys.h"

#include <QComboBox>

void renameTrackChoices(QComboBox* box)
{
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list()) {
        const int choice = box->findData(entry.trackId);
        if (choice >= 0)
            box->setItemText(choice, entry.name);
    }
    remeasureItems(box);
}
