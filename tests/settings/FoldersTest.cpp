#include <gtest/gtest.h>

#include "settings/Folders.h"
