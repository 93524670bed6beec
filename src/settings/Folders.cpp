#include "settings/Folders.h"
