# SPDX-License-Identifier: GPL-3.0-or-later
"""The sessions the end-to-end rows run in: an X session (x11), Windows
under wine on one (wine) and a page in headless chromium (browser), with the
waits and the readings of the screen they share."""
