object F_process_info_dialog: TF_process_info_dialog
  Left = 190
  Top = 177
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '定位号'
  ClientHeight = 64
  ClientWidth = 292
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object Label1: TLabel
    Left = 16
    Top = 26
    Width = 96
    Height = 12
    Caption = '请输入单据编号：'
  end
  object Edit1: TEdit
    Left = 116
    Top = 22
    Width = 160
    Height = 20
    Color = 15393634
    TabOrder = 0
    OnKeyDown = Edit1KeyDown
  end
end
