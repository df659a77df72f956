"""Loopback backend for the Quarrow client's tests and demo (a test tool, not a product)."""
