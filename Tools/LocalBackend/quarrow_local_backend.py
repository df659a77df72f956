#!/usr/bin/python3
"""Start the local backend: quarrow_local_backend.py [--help]."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from localbackend.server import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
