#!/usr/bin/python3
"""The title banner as a Windows bitmap for the window's resources (a STATIC
control shows a BMP, not a JPEG): banner_bmp.py ENTRADA.jpg SALIDA.bmp"""
import sys

from PIL import Image

Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], "BMP")
