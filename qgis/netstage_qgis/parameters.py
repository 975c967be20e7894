"""Processing parameters made from the option rows, and their values read back as netstage's
keyword options."""

from qgis.core import (QgsProcessingParameterBoolean, QgsProcessingParameterDefinition,
                       QgsProcessingParameterEnum, QgsProcessingParameterField,
                       QgsProcessingParameterNumber)

from .export import COLUMNS, field_parameter
from .options import Option, allowed


def parameter(o: Option):
    optional = o.default is None
    if o.kind == "enum":
        p = QgsProcessingParameterEnum(o.name, o.description, list(o.values),
                                       defaultValue=o.default)
        p.setUsesStaticStrings(True)  # looping=optimal, as netstage and netplan take it
    elif o.kind == "bool":
        p = QgsProcessingParameterBoolean(o.name, o.description, defaultValue=o.default)
    else:
        kind = QgsProcessingParameterNumber.Integer if o.kind == "int" \
            else QgsProcessingParameterNumber.Double
        p = QgsProcessingParameterNumber(o.name, o.description, kind, defaultValue=o.default,
                                         optional=optional)
        if o.minimum is not None:
            p.setMinimum(o.minimum)
        if o.maximum is not None:
            p.setMaximum(o.maximum)
    if o.advanced:
        p.setFlags(p.flags() | QgsProcessingParameterDefinition.FlagAdvanced)
    p.setHelp(f"{o.flag} of netplan design: {allowed(o)}")
    return p


def value(alg, o: Option, parameters, context):
    """The option's value, or None when left out (an optional number given no value)."""
    if o.kind == "enum":
        return alg.parameterAsEnumString(parameters, o.name, context) or o.default
    if o.kind == "bool":
        return alg.parameterAsBoolean(parameters, o.name, context)
    raw = parameters.get(o.name)
    if raw is None or raw == "":
        return o.default
    if o.kind == "int":
        return alg.parameterAsInt(parameters, o.name, context)
    return alg.parameterAsDouble(parameters, o.name, context)


def strict_check(o: Option, v):
    """netplan's own refusal of a value Processing's bounds let through, or None."""
    if v is not None and o.above_minimum and o.minimum is not None and v <= o.minimum:
        return f"{o.name} = {v:g} is not allowed; {o.name} must be {allowed(o)}"
    return None


def field_parameters(role: str, parent: str):
    """One optional field parameter per column of ROLE's layer (sup_field ...), advanced."""
    for column in COLUMNS[role]:
        p = QgsProcessingParameterField(field_parameter(column),
                                        f"{parent.capitalize()}: field read as {column}",
                                        parentLayerParameterName=parent, optional=True)
        p.setFlags(p.flags() | QgsProcessingParameterDefinition.FlagAdvanced)
        p.setHelp(f"The field of the {parent} layer read as {column}; empty: the field named "
                  f"{column} (any case)" + ("; with none, the feature ids are the point ids"
                                            if column == "id" else ""))
        yield p


def chosen_fields(alg, role: str, parameters, context):
    return {c: (alg.parameterAsString(parameters, field_parameter(c), context) or None)
            for c in COLUMNS[role]}
