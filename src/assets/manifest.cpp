// Placeholder manifest until the asset loaders land.
#include "assets/manifest.h"

void loadAssets() {}
