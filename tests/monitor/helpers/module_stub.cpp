// A module that only carries resources for the version tests.
