"""Table generators of the Varnel library."""
