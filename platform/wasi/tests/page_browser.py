"""Headless Chromium for the page's test and benchmark, driven by Selenium.

Chromium and its driver are found on PATH, or where KALENDO_CHROMIUM and
KALENDO_CHROMEDRIVER name them; the browser starts with a profile of its own
and without its background connections, which a closed network refuses.
"""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which(os.environ.get("KALENDO_CHROMIUM", "chromium"))
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + tempfile.mkdtemp(prefix="kalendo-chromium-")):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = shutil.which(os.environ.get("KALENDO_CHROMEDRIVER", "chromedriver"))
    return webdriver.Chrome(service=Service(driver), options=options)
