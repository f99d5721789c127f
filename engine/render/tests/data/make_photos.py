#!/usr/bin/env python3
"""Photographs of a shop's page, written by Pillow (an encoder of its own)
into the folder given: smooth colour fields with a coloured block in each
corner (red top left, green top right, blue bottom left, yellow bottom
right), so that a picture shown turned or tinted is seen.

  photo.jpg        1200 x 800, baseline, JFIF
  progressive.jpg   900 x 600, progressive
  grey.jpg          640 x 480, one component
  odd.jpg           333 x 211, 4:2:2, a size of no whole MCU
  exif.jpg          800 x 600, an Exif orientation of 6 (turn right to
                    show) and an sRGB profile
  logo.png          300 x 200, not a JPEG
"""
import math
import sys

from PIL import Image, ImageCms, ImageDraw


def photo(width, height):
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            u, v = x / width, y / height
            pixels[x, y] = (int(90 + 120 * u), int(150 + 60 * math.sin(3 * v)), int(200 - 110 * v))
    draw = ImageDraw.Draw(image)
    w, h = width // 4, height // 4
    draw.rectangle([0, 0, w, h], fill=(220, 30, 30))
    draw.rectangle([width - w, 0, width - 1, h], fill=(30, 180, 40))
    draw.rectangle([0, height - h, w, height - 1], fill=(30, 40, 220))
    draw.rectangle([width - w, height - h, width - 1, height - 1], fill=(240, 220, 20))
    draw.ellipse([width * 0.35, height * 0.3, width * 0.65, height * 0.7], fill=(250, 250, 245))
    return image


def main(folder):
    photo(1200, 800).save(f"{folder}/photo.jpg", quality=88)
    photo(900, 600).save(f"{folder}/progressive.jpg", quality=85, progressive=True)
    photo(640, 480).convert("L").save(f"{folder}/grey.jpg", quality=90)
    photo(333, 211).save(f"{folder}/odd.jpg", quality=90, subsampling=1)
    exif = Image.Exif()
    exif[0x0112] = 6
    srgb = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
    photo(800, 600).save(f"{folder}/exif.jpg", quality=90, exif=exif.tobytes(), icc_profile=srgb)
    photo(300, 200).save(f"{folder}/logo.png")


if __name__ == "__main__":
    main(sys.argv[1])
