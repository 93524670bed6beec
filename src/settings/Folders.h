// Where the viewer keeps its files (filled in with the folder table).
#pragma once
