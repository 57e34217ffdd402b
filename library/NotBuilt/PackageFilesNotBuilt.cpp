// Stand-in for the removal of extracted package members until the package
// loader is built: nothing can have been extracted yet. The work directory is
// removed with everything in it regardless.
#include "PackageFiles.h"
#include "TavuLog.h"

void deletePackageFiles() { TAVU_LOG("deletePackageFiles: the package loader is not built yet"); }
