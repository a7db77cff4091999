/*
 * Fills the console's current model from a project file through ProjectFile::open.
 */
#include "widgets/ProjectOpening.h"

#include "files/ProjectFile.h"
#include "protocol/MiddleHandler.h"

bool openProjectIntoCurrentModel(const QString &path)
{
    return ProjectFile::open(path, *GetMiddleHandler()->currentModel());
}
