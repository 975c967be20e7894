"""The suite runs against the libraries that NETSTAGE_LIB_DIR names (CTest sets it to the fresh
build) or, by hand, against the source tree's build/ folder."""

import sys
from pathlib import Path

# Import the package from this source tree, whatever is installed elsewhere.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
